#pragma once

// Plain text over several lines, wrapping at the widget's width: the
// description field of the edit form, and the import report. In a
// right-to-left page every line starts at the right, in its own direction,
// as the detail panel shows such texts.

#include "CalendarGlobal.h"

#include <QPlainTextEdit>

class CALENDARUI_EXPORT CalendarNotesEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit CalendarNotesEdit(QWidget *parent = nullptr);

    QString text() const { return toPlainText(); }
    void setText(const QString &text);

protected:
    void changeEvent(QEvent *event) override;

private:
    // A plain text edit puts every line flush left whatever the page's
    // direction; the alignment follows the page's instead.
    void alignToLayout();
};
