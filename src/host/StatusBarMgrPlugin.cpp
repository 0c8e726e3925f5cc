#include "StatusBarMgrPlugin.h"

#include "Change.h"
#include "HostLog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

StatusBarMgrPlugin::StatusBarMgrPlugin(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("StatusBarMgrPlugin"));
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("StatusBarMgrPlugin_LabelProgressText"));
    m_text->setTextFormat(Qt::PlainText); // item names come from the phone
    m_text->setMinimumWidth(160);
    m_text->setMaximumWidth(360);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("StatusBarMgrPlugin_ProgressBar"));
    m_bar->setFixedWidth(200);
    m_cancelButton = new QPushButton(this);
    m_cancelButton->setObjectName(QStringLiteral("StatusBarMgrPlugin_ButtonCancel"));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);
    layout->addWidget(m_bar);
    layout->addWidget(m_cancelButton);

    connect(m_cancelButton, &QPushButton::clicked, this, &StatusBarMgrPlugin::onCancelClicked);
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
    m_text->setText(text);
    m_text->setToolTip(text);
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
    m_bar->setValue(qBound(m_bar->minimum(), position, m_bar->maximum()));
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
    hide();
    m_bar->reset();
    m_text->clear();
    if (wasShown)
        emit progressShownChanged(false);
}

void StatusBarMgrPlugin::SetProgressText(QString text)
{
    m_text->setText(text);
    m_text->setToolTip(text);
}

void StatusBarMgrPlugin::retranslate()
{
    m_cancelButton->setText(Change::tr(QStringLiteral("IDS_CORE_CANCEL")));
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
