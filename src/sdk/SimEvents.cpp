/*
 * Queues device events and delivers them to registered callbacks on one worker thread. raise
 * appends an event, starting the thread for the first one; run takes events in order, picks one of
 * three lists by event code and calls its callbacks with the mutex released. The mutex guards the
 * lists, queue, counters and flags. A second condition variable tells remove and waitDelivered
 * that a callback or an event is done.
 */
#include "SimEvents.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace sim {
namespace {

class EventThread
{
public:
    ~EventThread()
    {
        // At unload nothing pending is delivered any more; a callback still
        // running finishes first.
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
            m_queue.clear();
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    int add(CallbackList list, KOVA_EVENT_CALLBACK cb)
    {
        if (!cb)
            return KOVA_ERR_INVALID_ARG;
        std::lock_guard<std::mutex> lock(m_mutex);
        auto &v = m_lists[static_cast<int>(list)];
        if (std::find(v.begin(), v.end(), cb) != v.end())
            return KOVA_ERR_FAILED; // once is enough: twice would deliver twice
        v.push_back(cb);
        return KOVA_OK;
    }

    int remove(CallbackList list, KOVA_EVENT_CALLBACK cb)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        auto &v = m_lists[static_cast<int>(list)];
        auto it = std::find(v.begin(), v.end(), cb);
        if (!cb || it == v.end())
            return KOVA_ERR_NOT_FOUND;
        v.erase(it);
        // The caller may free what the callback uses once we return.
        if (std::this_thread::get_id() != m_threadId)
            m_idle.wait(lock, [this] { return !m_delivering; });
        return KOVA_OK;
    }

    void raise(int event)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stop)
                return;
            if (!m_thread.joinable()) {
                // Started with the mutex held, so run blocks until m_threadId is set. A callback
                // that calls remove or waitDelivered is thus recognised as being on this thread
                // and does not wait for itself.
                m_thread = std::thread([this] { run(); });
                m_threadId = m_thread.get_id();
            }
            m_queue.push_back(event);
            ++m_raised;
        }
        m_wake.notify_one();
    }

    void waitDelivered()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (std::this_thread::get_id() == m_threadId)
            return;
        // Fixes the goal at the events raised so far: with 5 raised and 3 delivered, the wait ends
        // once m_delivered reaches 5, even if a sixth event has been queued by then.
        const uint64_t target = m_raised;
        // m_stop must end the wait too, since the destructor clears the queue and the events
        // dropped there are never counted.
        m_idle.wait(lock, [&] { return m_delivered >= target || m_stop; });
    }

private:
    static int listOf(int event)
    {
        switch (event) {
        case KOVA_EVENT_DEV_DEVICE_INIT_FINISH:
            return static_cast<int>(CallbackList::DevInit);
        case KOVA_EVENT_DEV_DEVICE_DISCONNECTED:
        case KOVA_EVENT_DEVICE_ADB_SOCKET_RETCON:
            return static_cast<int>(CallbackList::DevMgr);
        default:
            return static_cast<int>(CallbackList::CalSrv);
        }
    }

    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            if (m_stop)
                return;
            const int event = m_queue.front();
            m_queue.pop_front();
            // Callbacks run unlocked: they may call the SDK or raise events.
            const std::vector<KOVA_EVENT_CALLBACK> callbacks = m_lists[listOf(event)];
            for (KOVA_EVENT_CALLBACK cb : callbacks) {
                const auto &current = m_lists[listOf(event)];
                if (std::find(current.begin(), current.end(), cb) == current.end())
                    continue; // unregistered by an earlier callback of this event
                // Set before the mutex is released, so a remove that gets the mutex during the
                // callback sees the flag and waits.
                m_delivering = true;
                lock.unlock();
                cb(event, nullptr);
                lock.lock();
                m_delivering = false;
                m_idle.notify_all();
            }
            // Counted even when no callback was registered for the event; otherwise waitDelivered
            // would never reach its target.
            ++m_delivered;
            m_idle.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<int> m_queue;
    std::vector<KOVA_EVENT_CALLBACK> m_lists[3];
    uint64_t m_raised = 0;
    uint64_t m_delivered = 0;
    bool m_delivering = false;
    bool m_stop = false;
    std::thread m_thread;
    std::thread::id m_threadId;
};

EventThread &events()
{
    static EventThread instance;
    return instance;
}

} // namespace

int registerCallback(CallbackList list, KOVA_EVENT_CALLBACK cb)
{
    return events().add(list, cb);
}
int unregisterCallback(CallbackList list, KOVA_EVENT_CALLBACK cb)
{
    return events().remove(list, cb);
}
void raiseEvent(int event)
{
    events().raise(event);
}
void waitEventsDelivered()
{
    events().waitDelivered();
}

} // namespace sim
