#pragma once

// The page's search field: a placeholder of icon and text shown while the box
// is empty and unfocused, at most 100 characters, line breaks removed.

#include "CalendarGlobal.h"

#include <QLineEdit>
#include <QPixmap>

class QHBoxLayout;
class QLabel;

class CALENDARUI_EXPORT SearchLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit SearchLineEdit(QWidget *parent = nullptr);

    void SetDefaultText(const QString &text, bool showIcon);

signals:
    // The box got the focus: typing may follow.
    void focusEntered();

public slots:
    void SlotHideSearchLabel(const QString &newText);
    void SlotUserTextEdit(const QString &text);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showPlaceholder();

    QLabel *m_textLabel = nullptr;
    QHBoxLayout *m_layout = nullptr;
    QLabel *m_iconLabel = nullptr;
    QPixmap m_iconImage;
    bool m_bShowIcon = true;
};
