#include "CalendarImportReportDlg.h"

#include "CalendarImportReport.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTextOption>
#include <QVBoxLayout>

CCalendarImportReportDlg::CCalendarImportReportDlg(const QString &report, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CalendarUIPlugin_ImportReport"));
    setWindowTitle(CCalendarImportReport::tr("IDS_ICAL_REPORT_TITLE"));
    m_pText = new QPlainTextEdit(this);
    m_pText->setObjectName(QStringLiteral("CalendarUIPlugin_ImportReportText"));
    m_pText->setReadOnly(true);
    // A plain text edit lays every line out left to right, flush left,
    // whatever the page's direction: an Arabic report reads from the right.
    const Qt::LayoutDirection direction = layoutDirection();
    QTextOption option = m_pText->document()->defaultTextOption();
    option.setTextDirection(direction);
    option.setAlignment(direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    m_pText->document()->setDefaultTextOption(option);
    m_pText->setPlainText(report);
    m_pText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    QPushButton *copy = buttons->addButton(CCalendarImportReport::tr("IDS_ICAL_COPY"), QDialogButtonBox::ActionRole);
    copy->setObjectName(QStringLiteral("CalendarUIPlugin_ImportReportCopy"));
    connect(copy, &QPushButton::clicked, this, [this]() {
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->setText(m_pText->toPlainText());
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pText);
    layout->addWidget(buttons);
    resize(560, 360);
}
