#include "CalendarNotesEdit.h"

#include <QEvent>
#include <QTextDocument>
#include <QTextOption>

CalendarNotesEdit::CalendarNotesEdit(QWidget *parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab moves on to the next field instead of typing a tab.
    setTabChangesFocus(true);
    alignToLayout();
}

void CalendarNotesEdit::setText(const QString &text)
{
    if (text != toPlainText())
        setPlainText(text);
}

void CalendarNotesEdit::changeEvent(QEvent *event)
{
    QPlainTextEdit::changeEvent(event);
    // The language, and with it the page's direction, may change while shown.
    if (event->type() == QEvent::LayoutDirectionChange)
        alignToLayout();
}

void CalendarNotesEdit::alignToLayout()
{
    // Each line keeps the direction of its own text (an English line stays
    // left to right in an Arabic page); only where it starts follows the page.
    QTextOption option = document()->defaultTextOption();
    const Qt::Alignment side = layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    if (option.alignment() == side)
        return;
    option.setAlignment(side);
    document()->setDefaultTextOption(option);
}
