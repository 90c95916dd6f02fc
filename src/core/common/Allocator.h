#pragma once

// Settings of the C library's memory allocator for this process.
namespace Allocator {

// Keeps large freed blocks in the process for reuse. Qt's PDF engine takes
// and frees a compression buffer of several megabytes for every page it
// writes; the C library served each from fresh pages of the system and gave
// them back at once, so every page of a print run paid for mapping,
// zero-filling and unmapping them (most of the time spent writing a form).
// Call first thing in main(), before any thread starts.
void keepLargeBlocks();

} // namespace Allocator
