#include "StatusBarMgrPlugin.h"

#include "Change.h"
#include "HostLog.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace {
constexpr int kMinTextWidth = 160;
// Room for the longest progress texts; a longer text is cut.
constexpr int kMaxTextWidth = 720;

// The text with each ASCII digit as the widest one: at least as wide as the
// text, and the same for every count of one length.
QString digitShape(const QString &text, QChar widest)
{
    QString shape = text;
    for (QChar &c : shape) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            c = widest;
    }
    return shape;
}

QChar widestDigit(const QFontMetrics &metrics)
{
    QChar widest = QLatin1Char('0');
    for (char c = '1'; c <= '9'; ++c) {
        if (metrics.horizontalAdvance(QLatin1Char(c)) > metrics.horizontalAdvance(widest))
            widest = QLatin1Char(c);
    }
    return widest;
}
} // namespace

StatusBarMgrPlugin::StatusBarMgrPlugin(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("StatusBarMgrPlugin"));
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("StatusBarMgrPlugin_LabelProgressText"));
    m_text->setTextFormat(Qt::PlainText); // item names come from the phone
    m_text->setMinimumWidth(kMinTextWidth);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("StatusBarMgrPlugin_ProgressBar"));
    m_bar->setFixedWidth(200);
    m_cancelButton = new QPushButton(this);
    m_cancelButton->setObjectName(QStringLiteral("StatusBarMgrPlugin_ButtonCancel"));
    m_actionButton = new QPushButton(this);
    m_actionButton->setObjectName(QStringLiteral("StatusBarMgrPlugin_ButtonAction"));
    m_actionButton->hide();
    // Both go away once pressed: a click that took the focus would leave it
    // to whatever comes next in the window. Tab still reaches them.
    m_cancelButton->setFocusPolicy(Qt::TabFocus);
    m_actionButton->setFocusPolicy(Qt::TabFocus);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);
    layout->addWidget(m_bar);
    layout->addWidget(m_cancelButton);
    layout->addWidget(m_actionButton);

    connect(m_cancelButton, &QPushButton::clicked, this, &StatusBarMgrPlugin::onCancelClicked);
    connect(m_actionButton, &QPushButton::clicked, this, &StatusBarMgrPlugin::onActionClicked);
    retranslate();
    hide();
}

void StatusBarMgrPlugin::ShowProgressBar(int min, int max, QString text, bool counted, int (*cancel)(), int reserved)
{
    Q_UNUSED(reserved);
    if (max < min)
        max = min;
    m_cancel = cancel;
    if (counted) {
        m_bar->setRange(min, max);
        m_bar->setValue(min);
        m_bar->setFormat(QStringLiteral("%v / %m"));
        m_bar->setTextVisible(true);
    } else {
        m_bar->setRange(0, 0); // busy indicator
        m_bar->setTextVisible(false);
    }
    m_messageShown = false;
    m_action = nullptr;
    m_actionButton->hide();
    m_bar->show();
    m_text->setText(text);
    m_text->setToolTip(text);
    fitText(text, false);
    m_cancelButton->setVisible(cancel != nullptr);
    m_cancelButton->setEnabled(cancel != nullptr);
    m_shown = true;
    show();
    emit progressShownChanged(true);
}

void StatusBarMgrPlugin::SetProgressValue(int position)
{
    if (m_bar->maximum() == 0 && m_bar->minimum() == 0)
        return; // busy indicator: no position to show
    // QProgressBar repaints at once on each new value; operations report
    // every item, so the bar is painted with the next update instead.
    const bool updates = m_bar->updatesEnabled();
    m_bar->setUpdatesEnabled(false);
    m_bar->setValue(qBound(m_bar->minimum(), position, m_bar->maximum()));
    m_bar->setUpdatesEnabled(updates);
}

void StatusBarMgrPlugin::CloseProgressBar(int reserved1, int reserved2, QString text1, QString text2, int reserved3)
{
    Q_UNUSED(reserved1);
    Q_UNUSED(reserved2);
    Q_UNUSED(text1);
    Q_UNUSED(text2);
    Q_UNUSED(reserved3);
    m_cancel = nullptr;
    const bool wasShown = m_shown;
    m_shown = false;
    // Operations end with a close also when they showed no progress: a
    // message shown meanwhile stays.
    if (!wasShown && m_messageShown)
        return;
    hide();
    m_bar->reset();
    m_text->clear();
    if (wasShown)
        emit progressShownChanged(false);
}

void StatusBarMgrPlugin::SetProgressText(QString text)
{
    // The text belongs to an open progress; an operation's last report must
    // not wipe a message shown after it.
    if (!m_shown && m_messageShown)
        return;
    m_text->setText(text);
    m_text->setToolTip(text);
    fitText(text, true);
}

void StatusBarMgrPlugin::fitText(const QString &text, bool bGrowOnly)
{
    const int margins = m_text->contentsMargins().left() + m_text->contentsMargins().right() + 2 * m_text->margin();
    int advance = 0;
    if (bGrowOnly) {
        // A count that runs on changes only digits: its room is measured
        // once per length of the count, not at every item.
        const QFont font = m_text->font();
        if (font != m_fitFont || m_fitWidestDigit.isNull()) {
            m_fitFont = font;
            m_fitWidestDigit = widestDigit(m_text->fontMetrics());
            m_fitShape.clear();
        }
        const QString shape = digitShape(text, m_fitWidestDigit);
        if (shape.isEmpty() || shape != m_fitShape) {
            m_fitAdvance = m_text->fontMetrics().horizontalAdvance(shape);
            m_fitShape = shape;
        }
        advance = m_fitAdvance;
    } else {
        advance = m_text->fontMetrics().horizontalAdvance(text);
    }
    const int wanted = qBound(kMinTextWidth, advance + margins + 4, kMaxTextWidth);
    if (bGrowOnly && wanted <= m_text->minimumWidth())
        return;
    m_text->setMinimumWidth(wanted);
}

void StatusBarMgrPlugin::ShowStatusMessage(QString text, QString actionText, int (*action)())
{
    // A progress that is open keeps its place; the message follows it.
    if (m_shown)
        CloseProgressBar(0, 1, QString(), QString(), 0);
    m_action = actionText.isEmpty() ? nullptr : action;
    m_bar->hide();
    m_cancelButton->hide();
    m_text->setText(text);
    m_text->setToolTip(text);
    fitText(text, false);
    m_actionButton->setText(actionText);
    m_actionButton->setVisible(m_action != nullptr);
    m_actionButton->setEnabled(m_action != nullptr);
    m_messageShown = true;
    show();
}

void StatusBarMgrPlugin::ClearStatusMessage()
{
    if (!m_messageShown)
        return;
    m_messageShown = false;
    m_action = nullptr;
    m_actionButton->hide();
    m_text->clear();
    if (!m_shown)
        hide();
}

void StatusBarMgrPlugin::retranslate()
{
    m_cancelButton->setText(Change::tr(QStringLiteral("IDS_CORE_CANCEL")));
    reserveHeight();
}

void StatusBarMgrPlugin::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        reserveHeight();
}

// The window's status bar is as tall as the pieces it shows: without room
// for the tallest of them kept, the page above would move by a few pixels
// whenever a message without buttons comes or goes.
void StatusBarMgrPlugin::reserveHeight()
{
    int height = m_text->sizeHint().height();
    for (QWidget *piece : {static_cast<QWidget *>(m_bar), static_cast<QWidget *>(m_cancelButton),
                           static_cast<QWidget *>(m_actionButton)})
        height = std::max(height, piece->sizeHint().height());
    setMinimumHeight(height);
}

void StatusBarMgrPlugin::onActionClicked()
{
    if (!m_action)
        return;
    int (*action)() = m_action;
    // Offered once: the message goes with its button.
    ClearStatusMessage();
    qCDebug(lcHost) << "status message action chosen";
    action();
}

void StatusBarMgrPlugin::onCancelClicked()
{
    if (!m_cancel)
        return;
    // One request is enough; the operation ends by closing the display.
    m_cancelButton->setEnabled(false);
    qCDebug(lcHost) << "progress cancelled by the user";
    m_cancel();
}
