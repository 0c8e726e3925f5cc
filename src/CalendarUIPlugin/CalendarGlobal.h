#pragma once

#include "Change.h"

#include <QString>
#include <QtCore/qglobal.h>

// Classes of the plug-in that other modules of the host link against.
#if defined(CALENDARUIPLUGIN_LIBRARY)
#  define CALENDARUI_EXPORT Q_DECL_EXPORT
#else
#  define CALENDARUI_EXPORT Q_DECL_IMPORT
#endif

// A visible text of the page: its key looked up in the plug-in's context.
inline QString CalendarTr(const QString &key)
{
    return Change::tr(key, QStringLiteral("CalendarUIPlugin"));
}
inline QString CalendarTr(const char *key)
{
    return CalendarTr(QString::fromLatin1(key));
}
// A text of the host's common ones ("IDS_CORE_OK", "IDS_CORE_CANCEL", ...),
// which every dialog of the page shows on its buttons.
inline QString CalendarCoreTr(const char *key)
{
    return Change::tr(QString::fromLatin1(key), QStringLiteral("Core"));
}
// A text with a count: its own key for one ("1 entry ..."), the other with
// the count as %1 ("%1 entries ..."); further arguments follow as %1, %2 ...
inline QString CalendarTrCount(const char *oneKey, const char *manyKey, int count)
{
    return count == 1 ? CalendarTr(oneKey) : CalendarTr(manyKey).arg(count);
}

// The worker hands its read batch to the GUI thread through Qt's event queue.
// In a Qt built without ThreadSanitizer that queue's locks are invisible to
// it; these marks tell it about the hand-over (nothing in other builds).
#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void *addr);
extern "C" void __tsan_release(void *addr);
#  define CALENDAR_HANDOVER_RELEASE(p) __tsan_release(static_cast<void *>(p))
#  define CALENDAR_HANDOVER_ACQUIRE(p) __tsan_acquire(static_cast<void *>(p))
#else
#  define CALENDAR_HANDOVER_RELEASE(p) ((void)(p))
#  define CALENDAR_HANDOVER_ACQUIRE(p) ((void)(p))
#endif
