#pragma once

namespace bench {

class Report;

// Typing a word into the page's search box key by key, deleting it key by
// key, typing it again and clearing the box (select all, backspace), each
// keystroke timed until the window is laid out and painted. Every keystroke's
// rows are checked against a plain filter of the store. Prints
// keystroke_worst_ms_<label>: the slowest keystroke of all runs.
void benchHostSearch(int entries, const char *label, double targetMs, int runs, Report &report);

} // namespace bench
