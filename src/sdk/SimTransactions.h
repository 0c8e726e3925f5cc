// Transactions of the phone's store, shared by every calling thread.
//
// There is one SQLite connection under the phone's lock, so one SQLite
// transaction at a time. Begin/End nest per thread (a depth per thread); the
// SQLite transaction is open while any thread is inside Begin/End, so a batch
// of writes costs one commit. Two rules keep another thread's work durable
// when it returns:
//  - a thread whose own depth drops to 0 commits, and the transaction is
//    begun again for the threads still inside;
//  - a write by a thread outside its own Begin/End is committed before the
//    call returns (the shared transaction is committed and begun again).
// Each write is atomic by itself (a savepoint), and End never rolls back, so
// splitting another thread's batch this way loses nothing.
#ifndef SIM_TRANSACTIONS_H
#define SIM_TRANSACTIONS_H

#include <thread>
#include <vector>

namespace sim {

class Store;

class Transactions
{
public:
    int begin(Store &store);
    int end(Store &store);
    // Call after each successful write.
    int afterWrite(Store &store);
    int depthOfThisThread() const;
    int total() const { return m_total; }
    void reset();

private:
    int *slot(bool create);
    struct Depth
    {
        std::thread::id thread;
        int depth;
    };
    std::vector<Depth> m_depths; // few threads ever call: a vector is enough
    int m_total = 0;
};

} // namespace sim

#endif
