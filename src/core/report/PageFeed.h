#pragma once

#include "core/report/RenderedReport.h"
#include "core/report/ReportPages.h"

#include <memory>
#include <thread>

// The pages of a run laid out on a worker thread, a few ahead of the page
// the caller is painting: layout and painting each keep a core busy, and at
// most a handful of pages are held at any time.
class PageFeed
{
public:
    // Pages `first` to `last` (from 0; a `last` of -1 runs to the end) of
    // `pages`, which the feed takes over. Work starts at once.
    PageFeed(ReportPages pages, qsizetype first = 0, qsizetype last = -1);
    // Stops the worker, even half-way through the run.
    ~PageFeed();
    PageFeed(const PageFeed &) = delete;
    PageFeed &operator=(const PageFeed &) = delete;

    // The next page, waiting for it if need be; false after the last one.
    // Throws what laying out the page threw.
    bool next(RenderedReport::Page &page);

private:
    struct Queue;
    std::shared_ptr<Queue> m_queue;
    std::jthread m_worker;
};
