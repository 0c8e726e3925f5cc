#pragma once

namespace bench {

class Report;

// Resident memory the whole page holds per entry with 100,000 entries in it:
// from the empty page before any large read to the page after each of
// several reads (plugging in, then Refresh twice, per run). The worst read
// gives bytes_per_entry_100k; a page that holds nothing measurable fails.
void benchHostMemory(int runs, Report &report);

} // namespace bench
