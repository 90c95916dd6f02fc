#pragma once

#include "core/report/RenderedReport.h"
#include "core/report/ReportPages.h"

#include <memory>
#include <thread>
#include <vector>

// The pages of a run laid out on worker threads, a few ahead of the page the
// caller is painting, so that layout and painting keep the cores busy while
// at most a handful of pages are held at any time. A long run on a machine
// of several cores is laid out by two workers taking turns by page (layout
// costs about twice what painting does); other runs by one.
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
    static void layOut(Queue &queue, size_t lane, ReportPages pages, qsizetype first, qsizetype last,
                       qsizetype step);

    std::shared_ptr<Queue> m_queue;
    std::vector<std::jthread> m_workers;
    size_t m_turn = 0; // the worker whose page comes next
};
