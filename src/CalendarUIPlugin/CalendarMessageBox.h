#pragma once

// The page's modal boxes: a warning with OK, a question with two answers.
// Title, icon and window flags are chosen here once for all callers.

#include "CalendarGlobal.h"

#include <QString>

class QWidget;

namespace CalendarMessageBox {

enum Style {
    StaysOnTop, // above every other window
    PlainPopup, // the detail panel's own save warnings: no stay-on-top hint, first button marked default
};

// A warning with an OK button; text is translated already.
CALENDARUI_EXPORT void Warn(QWidget *parent, const QString &text, Style style = StaysOnTop);
// A question with two answers (button keys), with a second line of text
// where one is given; true for the first.
CALENDARUI_EXPORT bool Ask(QWidget *parent, const QString &text, const QString &firstKey, const QString &secondKey,
                           const QString &informativeText = QString());

} // namespace CalendarMessageBox
