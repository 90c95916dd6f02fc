#include "core/report/PageFeed.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>

namespace {

// Enough to cover a page that takes longer to paint than the next takes to
// lay out, without holding more than a few pages.
constexpr size_t kPagesAhead = 4;

} // namespace

struct PageFeed::Queue
{
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<RenderedReport::Page> pages;
    std::exception_ptr failure;
    bool finished = false;
    bool stopping = false;
};

PageFeed::PageFeed(ReportPages pages, qsizetype first, qsizetype last)
    : m_queue(std::make_shared<Queue>())
{
    m_worker = std::jthread([queue = m_queue, pages = std::move(pages), first, last]() mutable {
        try {
            if (first > 0)
                pages.seek(first);
            for (qsizetype index = first; last < 0 || index <= last; ++index) {
                RenderedReport::Page page;
                if (!pages.next(page))
                    break;
                std::unique_lock lock(queue->mutex);
                queue->changed.wait(lock, [&] { return queue->pages.size() < kPagesAhead || queue->stopping; });
                if (queue->stopping)
                    return;
                queue->pages.push_back(std::move(page));
                queue->changed.notify_all();
            }
        } catch (...) {
            const std::lock_guard lock(queue->mutex);
            queue->failure = std::current_exception();
        }
        const std::lock_guard lock(queue->mutex);
        queue->finished = true;
        queue->changed.notify_all();
    });
}

PageFeed::~PageFeed()
{
    {
        const std::lock_guard lock(m_queue->mutex);
        m_queue->stopping = true;
    }
    m_queue->changed.notify_all();
    // m_worker joins as it is destroyed.
}

bool PageFeed::next(RenderedReport::Page &page)
{
    std::unique_lock lock(m_queue->mutex);
    m_queue->changed.wait(lock, [&] { return !m_queue->pages.empty() || m_queue->finished; });
    if (!m_queue->pages.empty()) {
        page = std::move(m_queue->pages.front());
        m_queue->pages.pop_front();
        m_queue->changed.notify_all();
        return true;
    }
    if (m_queue->failure)
        std::rethrow_exception(m_queue->failure);
    return false;
}
