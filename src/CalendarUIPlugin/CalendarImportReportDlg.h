#pragma once

// Shows an import's report in a text the user can read, select and copy.

#include <QDialog>

class QPlainTextEdit;

class CCalendarImportReportDlg : public QDialog
{
    Q_OBJECT
public:
    CCalendarImportReportDlg(const QString &report, QWidget *parent);

private:
    QPlainTextEdit *m_pText = nullptr;
};
