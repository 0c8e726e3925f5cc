#pragma once

namespace bench {

class Report;

// Deleting through the real window, from the user's OK to the page showing
// what is left (list, detail, count, status bar, grey-out gone; laid out and
// painted), against the same Record_Delete calls in a bare loop on a store
// generated alike, run by run. Prints delete_ratio_2k_of_10k,
// delete_ratio_all_10k and delete_size_scaling (2,000 of 20,000 against
// 2,000 of 10,000, each from a page of its own size): the worst run of each.
void benchHostDelete(int runs, Report &report);

} // namespace bench
