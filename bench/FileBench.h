#pragma once

// Calendar files: exporting the phone's entries and importing a file, each
// beside libical doing the same work in a plain loop plus the bare SDK calls.

namespace bench {

class Report;

// Reports export_overhead_10k, import_overhead_10k, the 100,000-entry growth
// figures and the import's peak memory against their targets. False when a
// check failed (other entries than the baseline's).
bool runFileBench(int runs, int runs100k, Report &report);

} // namespace bench
