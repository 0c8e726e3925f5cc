#pragma once

// Calendar files: exporting the phone's entries and importing a file, each
// beside libical doing the same work in a plain loop plus the bare SDK calls.

namespace bench {

// Prints export_overhead_10k, import_overhead_10k, the 100,000-entry growth
// figures and import_peak_bytes_per_event_100k. False when a check failed.
bool runFileBench(int runs, int runs100k);

} // namespace bench
