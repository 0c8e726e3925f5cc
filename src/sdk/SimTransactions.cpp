/*
 * Keeps a Begin/End depth for each thread and drives the store's single SQLite transaction from
 * them. m_total is the sum of all depths, so the transaction is opened when it leaves 0. A commit
 * made while the total is above 0 is followed by a new begin.
 */
#include "SimTransactions.h"

#include "KovaSdk.h"
#include "SimStore.h"

namespace sim {

int *Transactions::slot(bool create)
{
    const std::thread::id self = std::this_thread::get_id();
    for (Depth &d : m_depths) {
        if (d.thread == self)
            return &d.depth;
    }
    if (!create)
        return nullptr;
    // Growing the vector may move its entries, so callers use the returned pointer at once and
    // don't keep it.
    m_depths.push_back(Depth{self, 0});
    return &m_depths.back().depth;
}

int Transactions::depthOfThisThread() const
{
    const std::thread::id self = std::this_thread::get_id();
    for (const Depth &d : m_depths) {
        if (d.thread == self)
            return d.depth;
    }
    return 0;
}

int Transactions::begin(Store &store)
{
    if (m_total == 0) {
        if (int r = store.begin())
            return r;
    }
    ++*slot(true);
    ++m_total;
    return KOVA_OK;
}

int Transactions::end(Store &store)
{
    int *depth = slot(false);
    if (!depth || *depth == 0)
        return KOVA_ERR_FAILED; // End without Begin on this thread
    --*depth;
    --m_total;
    if (*depth > 0)
        return KOVA_OK;
    const int r = store.commit();
    // With thread A at depth 2 and B at 1, B's End commits, leaves a total of 2 and begins again
    // for A.
    if (m_total > 0)
        store.begin();
    return r;
}

int Transactions::afterWrite(Store &store)
{
    if (m_total == 0 || depthOfThisThread() > 0)
        return KOVA_OK;
    const int r = store.commit();
    store.begin();
    return r;
}

void Transactions::reset()
{
    m_depths.clear();
    m_total = 0;
}

} // namespace sim
