#include "CalendarImportReportDlg.h"

#include "CalendarImportReport.h"
#include "CalendarNotesEdit.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QVBoxLayout>

CCalendarImportReportDlg::CCalendarImportReportDlg(const QString &report, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CalendarUIPlugin_ImportReport"));
    setWindowTitle(CCalendarImportReport::tr("IDS_ICAL_REPORT_TITLE"));
    // Its lines start at the page's side: an Arabic report reads from the right.
    m_pText = new CalendarNotesEdit(this);
    m_pText->setObjectName(QStringLiteral("CalendarUIPlugin_ImportReportText"));
    m_pText->setReadOnly(true);
    m_pText->setPlainText(report);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(CalendarCoreTr("IDS_CORE_OK"));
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
