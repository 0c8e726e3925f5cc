#pragma once

class QTextStream;

// --summary: the phone's record count and capacity, read through the page's
// data service, printed to out. The phone must be open and plugged in.
// Returns the exit code: 0, or 1 when the phone could not be read.
int printPhoneSummary(QTextStream &out, QTextStream &err);
