#pragma once

// Batches handed from one thread to another, at most a few at a time: the
// phone is read (or a file parsed) while the other side is still busy with
// what came before, and neither side ever holds the whole calendar.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

template <typename T>
class CCalendarHandOver
{
public:
    explicit CCalendarHandOver(std::size_t capacity) : m_capacity(capacity ? capacity : 1) {}

    // Waits while the queue is full.
    void push(T value)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_items.size() < m_capacity; });
        m_items.push_back(std::move(value));
        m_changed.notify_all();
    }

    // Waits for the next batch; false when the giver has closed and all is taken.
    bool pop(T &value)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_closed || !m_items.empty(); });
        if (m_items.empty())
            return false;
        value = std::move(m_items.front());
        m_items.pop_front();
        m_changed.notify_all();
        return true;
    }

    // A batch the taker is done with goes back to the giver, so that its
    // memory is given back to the allocator by the thread that took it:
    // freeing on another thread contends with the giver's allocations.
    void giveBack(T value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_spent.push_back(std::move(value));
    }

    // For the giver: the next batch given back, without waiting; false when there is none.
    bool takeBack(T &value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_spent.empty())
            return false;
        value = std::move(m_spent.front());
        m_spent.pop_front();
        return true;
    }

    // The giver has no more.
    void close()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closed = true;
        m_changed.notify_all();
    }

    // No limit: for one side run after the other.
    void unbound()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_capacity = std::numeric_limits<std::size_t>::max();
    }

private:
    std::size_t m_capacity;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<T> m_items;
    std::deque<T> m_spent;
    bool m_closed = false;
};

// Runs give and take at the same time, the one named by besideTakes on a
// thread of its own; the queue is closed when give returns. When no thread
// can be started they run one after the other, the queue then unbounded.
template <typename T, typename Give, typename Take>
void CalendarHandOverBeside(CCalendarHandOver<T> &queue, bool besideTakes, Give give, Take take)
{
    const auto giveAll = [&] {
        give();
        queue.close();
    };
    std::thread beside;
    try {
        beside = besideTakes ? std::thread(take) : std::thread(giveAll);
    } catch (const std::system_error &) {
        queue.unbound();
        giveAll();
        take();
        return;
    }
    if (besideTakes)
        giveAll();
    else
        take();
    beside.join();
}
