#pragma once

// The page's recurring log lines, in one place. Debug lines go to the
// "calendarui" category so that users can filter them with QT_LOGGING_RULES.

#include <QLoggingCategory>
#include <QTime>

Q_DECLARE_LOGGING_CATEGORY(lcCalendarUI)

namespace CalendarLog {
inline QByteArray now() { return QTime::currentTime().toString(QStringLiteral("hh:mm:ss:zzz")).toLatin1(); }
} // namespace CalendarLog

// "%s: %s: %s: entered." / "leaved." with time, source path and operation.
#define CAL_LOG_ENTER() qCDebug(lcCalendarUI, "%s: %s: %s: entered.", CalendarLog::now().constData(), __FILE__, __func__)
#define CAL_LOG_LEAVE() qCDebug(lcCalendarUI, "%s: %s: %s: leaved.", CalendarLog::now().constData(), __FILE__, __func__)
// Variants of the data service and the worker.
#define CAL_LOG_CALLED() qCDebug(lcCalendarUI, "%s: %s called", CalendarLog::now().constData(), __func__)
#define CAL_LOG_LEAVED() qCDebug(lcCalendarUI, "%s: %s leaved", CalendarLog::now().constData(), __func__)
#define CAL_LOG_ENTER_SDK() qCDebug(lcCalendarUI, "%s: %s: %s Enter", CalendarLog::now().constData(), __FILE__, __func__)
#define CAL_LOG_EXIT_SDK() qCDebug(lcCalendarUI, "%s: %s: %s Exit", CalendarLog::now().constData(), __FILE__, __func__)
#define CAL_LOG_FAILURE_EXIT() \
    qCDebug(lcCalendarUI, "%s: %s: %s failure exit", CalendarLog::now().constData(), __FILE__, __func__)

// The entry line of one of the pairs above now, its exit line when the scope
// ends, whichever return ends it.
class CalendarLogScope
{
public:
    enum Style {
        Ui,      // "entered." / "leaved."
        Service, // "called" / "leaved"
        Sdk,     // "Enter" / "Exit", or "failure exit"
    };
    CalendarLogScope(Style style, const char *file, const char *function)
        : m_style(style), m_file(file), m_function(function)
    {
        switch (m_style) {
        case Ui:
            qCDebug(lcCalendarUI, "%s: %s: %s: entered.", CalendarLog::now().constData(), m_file, m_function);
            break;
        case Service:
            qCDebug(lcCalendarUI, "%s: %s called", CalendarLog::now().constData(), m_function);
            break;
        case Sdk:
            qCDebug(lcCalendarUI, "%s: %s: %s Enter", CalendarLog::now().constData(), m_file, m_function);
            break;
        }
    }
    ~CalendarLogScope()
    {
        switch (m_style) {
        case Ui:
            qCDebug(lcCalendarUI, "%s: %s: %s: leaved.", CalendarLog::now().constData(), m_file, m_function);
            break;
        case Service:
            qCDebug(lcCalendarUI, "%s: %s leaved", CalendarLog::now().constData(), m_function);
            break;
        case Sdk:
            if (m_failed)
                qCDebug(lcCalendarUI, "%s: %s: %s failure exit", CalendarLog::now().constData(), m_file, m_function);
            else
                qCDebug(lcCalendarUI, "%s: %s: %s Exit", CalendarLog::now().constData(), m_file, m_function);
            break;
        }
    }
    // The exit line says "failure exit".
    void Failed() { m_failed = true; }

private:
    Q_DISABLE_COPY_MOVE(CalendarLogScope)
    const Style m_style;
    const char *const m_file;
    const char *const m_function;
    bool m_failed = false;
};

#define CAL_LOG_SCOPE() CalendarLogScope calLogScope(CalendarLogScope::Ui, __FILE__, __func__)
#define CAL_LOG_SCOPE_CALLED() CalendarLogScope calLogScope(CalendarLogScope::Service, __FILE__, __func__)
#define CAL_LOG_SCOPE_SDK() CalendarLogScope calLogScope(CalendarLogScope::Sdk, __FILE__, __func__)

// A missing widget, service or out-parameter.
#define CAL_LOG_ARG_NULL() \
    qCDebug(lcCalendarUI, "Arg is NULL: %s: %s: %s %d", CalendarLog::now().constData(), __FILE__, __func__, __LINE__)
// A failing SDK call: the call's name as the message names it, and its result.
#define CAL_LOG_SDK_FAIL(callName, result)                                                                  \
    qCWarning(lcCalendarUI, "%s: %s: %s: %s returned %li", CalendarLog::now().constData(), __FILE__, __func__, \
              callName, static_cast<long>(result))
// Any other warning with the time, source path and operation in front.
#define CAL_LOG_WARN(text) \
    qCWarning(lcCalendarUI, "%s: %s: %s: %s", CalendarLog::now().constData(), __FILE__, __func__, text)
