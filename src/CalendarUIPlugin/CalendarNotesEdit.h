#pragma once

// The description field of the edit form: plain text over several lines,
// wrapping at the widget's width.

#include "CalendarGlobal.h"

#include <QPlainTextEdit>

class CALENDARUI_EXPORT CalendarNotesEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit CalendarNotesEdit(QWidget *parent = nullptr);

    QString text() const { return toPlainText(); }
    void setText(const QString &text);
};
