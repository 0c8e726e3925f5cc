#pragma once

#include <QLoggingCategory>

// The host application's own messages ("calendarhost"); the page logs in "calendarui".
Q_DECLARE_LOGGING_CATEGORY(lcHost)
