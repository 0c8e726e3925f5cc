// Generated sample entries for a simulated phone.
#ifndef SIM_SEED_H
#define SIM_SEED_H

#include <string>
#include <vector>

namespace sim {

class Store;

// Adds count entries of calendar type 0 in one savepoint. The same seed gives
// the same entries; all-day entries depend on the local time zone (their
// start is local midnight, stored in UTC), everything else does not.
int seedSample(Store &store, const std::vector<std::u16string> &accounts, int count, unsigned seed);

} // namespace sim

#endif
