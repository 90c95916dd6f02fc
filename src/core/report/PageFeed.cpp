#include "core/report/PageFeed.h"

#include "core/common/QuorvaneError.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>

namespace {

// Enough to cover a page that takes longer to paint than the next takes to
// lay out, without holding more than a few pages.
constexpr size_t kPagesAhead = 4;

// Fewer pages are not worth counting the run and a second worker for.
constexpr qsizetype kPagesForTwoWorkers = 4;

// One worker's pages: every n-th page of the range.
struct Lane
{
    std::deque<RenderedReport::Page> pages;
    std::exception_ptr failure;
    bool finished = false;
};

} // namespace

struct PageFeed::Queue
{
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Lane> lanes;
    bool stopping = false;
};

// Lays out pages first, first + step, ... up to last (-1: the run's end)
// into its lane; with a step of one, the run goes on from page to page.
void PageFeed::layOut(Queue &queue, size_t lane, ReportPages pages, qsizetype first, qsizetype last, qsizetype step)
{
    Lane &mine = queue.lanes[lane];
    try {
        if (step == 1 && first > 0)
            pages.seek(first);
        for (qsizetype index = first; last < 0 || index <= last; index += step) {
            if (step > 1)
                pages.seek(index);
            RenderedReport::Page page;
            if (!pages.next(page))
                break;
            std::unique_lock lock(queue.mutex);
            queue.changed.wait(lock, [&] { return mine.pages.size() < kPagesAhead || queue.stopping; });
            if (queue.stopping)
                return;
            mine.pages.push_back(std::move(page));
            queue.changed.notify_all();
        }
    } catch (...) {
        const std::lock_guard lock(queue.mutex);
        mine.failure = std::current_exception();
    }
    const std::lock_guard lock(queue.mutex);
    mine.finished = true;
    queue.changed.notify_all();
}

PageFeed::PageFeed(ReportPages pages, qsizetype first, qsizetype last)
    : m_queue(std::make_shared<Queue>())
{
    std::optional<ReportPages> second;
    if (std::thread::hardware_concurrency() >= 2) {
        try {
            second = pages.sibling();
        } catch (const QuorvaneError &) {
            // Counting failed: the worker meets the failure again and hands
            // it on in its turn, after the pages before it.
        }
        if (second) {
            const qsizetype end = last < 0 ? pages.count() - 1 : last;
            if (end - first + 1 >= kPagesForTwoWorkers)
                last = end;
            else
                second.reset();
        }
    }
    const qsizetype step = second ? 2 : 1;
    m_queue->lanes.resize(size_t(step));
    m_workers.emplace_back([queue = m_queue, pages = std::move(pages), first, last, step]() mutable {
        layOut(*queue, 0, std::move(pages), first, last, step);
    });
    if (second) {
        m_workers.emplace_back([queue = m_queue, pages = std::move(*second), first, last]() mutable {
            layOut(*queue, 1, std::move(pages), first + 1, last, 2);
        });
    }
}

PageFeed::~PageFeed()
{
    {
        const std::lock_guard lock(m_queue->mutex);
        m_queue->stopping = true;
    }
    m_queue->changed.notify_all();
    // The workers join as they are destroyed.
}

bool PageFeed::next(RenderedReport::Page &page)
{
    std::unique_lock lock(m_queue->mutex);
    Lane &lane = m_queue->lanes[m_turn];
    m_queue->changed.wait(lock, [&] { return !lane.pages.empty() || lane.finished; });
    if (!lane.pages.empty()) {
        page = std::move(lane.pages.front());
        lane.pages.pop_front();
        m_turn = (m_turn + 1) % m_queue->lanes.size();
        m_queue->changed.notify_all();
        return true;
    }
    if (lane.failure)
        std::rethrow_exception(lane.failure);
    return false;
}
