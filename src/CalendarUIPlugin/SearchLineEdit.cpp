#include "SearchLineEdit.h"

#include "CalendarLog.h"

#include "CommonUtils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QValidator>

namespace {
const QRegularExpression &lineBreaks()
{
    static const QRegularExpression re(QStringLiteral("[\r]|[\n]"));
    return re;
}

// Takes the line breaks out before the box reports its new text: a slot on
// textEdited alone would run after textChanged had already carried them to
// the search. The cursor keeps the index the change left (the box clamps it).
class LineBreakStripper : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override
    {
        Q_UNUSED(pos)
        input.remove(lineBreaks());
        return Acceptable;
    }
};
} // namespace

SearchLineEdit::SearchLineEdit(QWidget *parent) : QLineEdit(parent)
{
    setAttribute(Qt::WA_MouseTracking);
    setContextMenuPolicy(Qt::NoContextMenu);
    setMaxLength(100);
    setValidator(new LineBreakStripper(this));
    m_bShowIcon = true;
    m_iconImage.load(QStringLiteral("plugins/AddrBookUIPlugin/search_icon.png"));

    m_textLabel = new QLabel(this);
    m_layout = new QHBoxLayout(this);
    m_iconLabel = new QLabel(this);
    m_layout->addWidget(m_iconLabel);
    m_layout->addWidget(m_textLabel);
    m_layout->setAlignment(Qt::AlignLeft | Qt::AlignHCenter | Qt::AlignVCenter);
    m_layout->setContentsMargins(3, 0, 3, 0);

    // The placeholder is a picture over the box: clicks and the cursor belong
    // to the box, and its text is never read as markup.
    m_textLabel->setTextFormat(Qt::PlainText);
    m_textLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_iconLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (!m_iconImage.isNull())
        m_iconLabel->setPixmap(m_iconImage);

    setObjectName(QStringLiteral("CalendarUIPlugin_QLineEdit"));
    m_textLabel->setObjectName(QStringLiteral("CalendarUIPlugin_SearchTextLabel"));
    m_iconLabel->setObjectName(QStringLiteral("CalendarUIPlugin_SearchEditIcon"));

    connect(this, &QLineEdit::textChanged, this, &SearchLineEdit::SlotHideSearchLabel);
    connect(this, &QLineEdit::textEdited, this, &SearchLineEdit::SlotUserTextEdit);
}

void SearchLineEdit::SetDefaultText(const QString &text, bool showIcon)
{
    if (!m_textLabel || !m_iconLabel) {
        CAL_LOG_ARG_NULL();
        return;
    }
    m_textLabel->setText(CommonUtils::GetElidedText(m_textLabel, text, 70, Qt::ElideRight));
    m_textLabel->setToolTip(text);
    if (text.isEmpty())
        m_textLabel->hide();

    m_bShowIcon = showIcon;
    // Shown exactly while the box is empty and not being typed in, also when
    // an earlier focus change hid a placeholder that had no text yet.
    const bool placeholder = this->text().isEmpty() && !hasFocus();
    m_iconLabel->setVisible(showIcon && placeholder);
    m_textLabel->setVisible(placeholder && !text.isEmpty());
}

void SearchLineEdit::showPlaceholder()
{
    if (!m_textLabel->text().isEmpty())
        m_textLabel->show();
    if (m_bShowIcon)
        m_iconLabel->show();
}

void SearchLineEdit::SlotHideSearchLabel(const QString &newText)
{
    if (!m_textLabel || !m_iconLabel) {
        CAL_LOG_ARG_NULL();
        return;
    }
    if (!newText.isEmpty()) {
        m_iconLabel->hide();
        m_textLabel->hide();
        return;
    }
    if (hasFocus())
        return;
    showPlaceholder();
}

void SearchLineEdit::SlotUserTextEdit(const QString &text)
{
    QString cleaned = text;
    cleaned.remove(lineBreaks());
    // Untouched text keeps the box's undo history.
    if (cleaned == text)
        return;
    const int position = cursorPosition();
    setText(cleaned);
    setCursorPosition(position);
}

void SearchLineEdit::focusInEvent(QFocusEvent *event)
{
    if (!m_textLabel || !m_iconLabel) {
        CAL_LOG_ARG_NULL();
        return;
    }
    m_iconLabel->hide();
    m_textLabel->hide();
    QLineEdit::focusInEvent(event);
    emit focusEntered();
}

void SearchLineEdit::focusOutEvent(QFocusEvent *event)
{
    if (!m_textLabel || !m_iconLabel) {
        CAL_LOG_ARG_NULL();
        return;
    }
    if (text().isEmpty())
        showPlaceholder();
    QLineEdit::focusOutEvent(event);
}
