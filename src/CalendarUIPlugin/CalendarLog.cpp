/*
 * Defines the log category the header declares; a second definition would break linking.
 */
#include "CalendarLog.h"

Q_LOGGING_CATEGORY(lcCalendarUI, "calendarui")
