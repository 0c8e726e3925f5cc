#pragma once

namespace bench {

class Report;

// Plugging in a phone of this many entries until the list is filled and
// sorted, the first entry shown in the detail panel and the window painted,
// against the same SDK read calls in a bare loop, run by run. Prints
// load_ratio_<label> (the worst run).
void benchHostLoad(int entries, const char *label, int runs, Report &report);

} // namespace bench
