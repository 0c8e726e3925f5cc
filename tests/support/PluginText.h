#pragma once

// A text of the page as a user sees it: its key in the plug-in's context.

#include "Change.h"

#include <QString>

inline QString T(const char *key)
{
    return Change::tr(QString::fromLatin1(key), QStringLiteral("CalendarUIPlugin"));
}
