#pragma once

struct HostOptions;
class PhoneSession;
class QTextStream;

// --export / --import: plugs the phone in, writes or reads the calendar file
// through the page's data service and prints what happened to out.
// Returns the exit code: 0 done, 1 some entries skipped, 2 the file or the
// phone could not be used.
int runCalendarFileJob(PhoneSession &phone, const HostOptions &options, QTextStream &out, QTextStream &err);
