/*
 * Defines the logging category once for all users of the header.
 */
#include "HostLog.h"

Q_LOGGING_CATEGORY(lcHost, "calendarhost")
