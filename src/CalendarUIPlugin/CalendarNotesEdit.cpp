#include "CalendarNotesEdit.h"

CalendarNotesEdit::CalendarNotesEdit(QWidget *parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab moves on to the next field instead of typing a tab.
    setTabChangesFocus(true);
}

void CalendarNotesEdit::setText(const QString &text)
{
    if (text != toPlainText())
        setPlainText(text);
}
