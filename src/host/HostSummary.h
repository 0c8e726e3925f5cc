#pragma once

class PhoneSession;
class QTextStream;

// --summary: plugs the phone in and prints its record count and capacity,
// read through the page's data service, to out.
// Returns the exit code: 0, or 1 when the phone could not be read.
int printPhoneSummary(PhoneSession &phone, QTextStream &out, QTextStream &err);
