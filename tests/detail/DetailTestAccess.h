/*
 * Gives tests direct access to the widgets of the detail dialog and its edit form, and takes over
 * the answering of message boxes so that a test runs unattended. The accessors return the live
 * widget pointers, so whatever a test types or clicks through them acts on the real form. Message
 * boxes go through the one responder set in CommonUtils: a MessageLog puts its own there for its
 * lifetime, and its destructor puts the fail-safe one back.
 */
#pragma once

// Reaches into the detail panel and the edit form the way a user would see
// them: the widgets, by role.

#include "CalendarNotesEdit.h"
#include "CalendarUIDetailDlg.h"
#include "CalendarUIDetailEdit.h"
#include "CommonUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimeEdit>

class DetailTestAccess
{
public:
    using Edit = CCalendarUIDetailEdit;
    using Dlg = CCalendarUIDetailDlg;

    static QTextEdit *title(Edit *e) { return e->m_pTitleEdit; }
    static QLineEdit *location(Edit *e) { return e->m_pLocationEdit; }
    static CalendarNotesEdit *summary(Edit *e) { return e->m_pSummaryEdit; }
    static QDateEdit *startDate(Edit *e) { return e->m_pStartDateEdit; }
    static QTimeEdit *startTime(Edit *e) { return e->m_pStartTimeEdit; }
    static QDateEdit *endDate(Edit *e) { return e->m_pEndDateEdit; }
    static QTimeEdit *endTime(Edit *e) { return e->m_pEndTimeEdit; }
    static QCheckBox *allday(Edit *e) { return e->m_pAlldayCheck; }
    static QComboBox *repeat(Edit *e) { return e->m_pRepeatCombo; }
    static QPushButton *addRemind(Edit *e) { return e->m_pAddRemindButton; }
    static QWidget *remindArea(Edit *e) { return e->m_pRemindArea; }
    // The index is not range-checked here or in the three accessors below; rows run from 0 to
    // RemindRowCount - 1.
    static QWidget *remindRow(Edit *e, int i) { return e->m_pRemindRow[i]; }
    static QPushButton *deleteRemind(Edit *e, int i) { return e->m_pDeleteRemindButton[i]; }
    static QDateEdit *remindDate(Edit *e, int i) { return e->m_pRemindDateEdit[i]; }
    static QTimeEdit *remindTime(Edit *e, int i) { return e->m_pRemindTimeEdit[i]; }
    // Rows in use, in row order.
    static QList<int> shownRemindRows(Edit *e)
    {
        // Holds row indexes, not a count: with rows 0 and 2 in use the result is {0, 2}, and each
        // value can be passed on to remindDate() or deleteRemind().
        QList<int> rows;
        // isHidden() reflects the row's own state, whereas isVisible() would also be false while a
        // parent window is not shown.
        for (int i = 0; i < Edit::RemindRowCount; ++i) {
            if (!e->m_pRemindRow[i]->isHidden())
                rows << i;
        }
        return rows;
    }

    static Edit *form(Dlg *d) { return d->m_pDetailEdit; }
    static QStackedWidget *stack(Dlg *d) { return d->m_pStackedWidget; }
    static QPushButton *editButton(Dlg *d) { return d->m_pEditButton; }
    static QPushButton *deleteButton(Dlg *d) { return d->m_pDeleteButton; }
    static QPushButton *saveButton(Dlg *d) { return d->m_pSaveButton; }
    static QPushButton *cancelButton(Dlg *d) { return d->m_pCancelButton; }
    static QLabel *titleLabel(Dlg *d) { return d->m_pTitleLabel; }
    static QLabel *locationLabel(Dlg *d) { return d->m_pLocationLabel; }
    static QLabel *startLabel(Dlg *d) { return d->m_pStartLabel; }
    static QLabel *endLabel(Dlg *d) { return d->m_pEndLabel; }
    static QLabel *summaryLabel(Dlg *d) { return d->m_pSummaryLabel; }
    static QLabel *repeatLabel(Dlg *d) { return d->m_pRepeatLabel; }
    static QLabel *remindLabel(Dlg *d) { return d->m_pRemindLabel; }
    static QCheckBox *alldayCheck(Dlg *d) { return d->m_pAlldayCheck; }
    // Which optional rows of the view page are shown.
    struct ViewRows
    {
        bool location, allday, summary, repeat, remind, start, end;
    };
    static ViewRows viewRows(Dlg *d)
    {
        // Filled by position, so this order must match the field order in ViewRows; all are bool,
        // and a swapped pair would still compile.
        return {!d->m_pLocationWidget->isHidden(), !d->m_pAlldayWidget->isHidden(), !d->m_pSummaryWidget->isHidden(),
                !d->m_pRepeatWidget->isHidden(),   !d->m_pRemindWidget->isHidden(), !d->m_pStartWidget->isHidden(),
                !d->m_pEndWidget->isHidden()};
    }
    // Returned by value: changing the result does not alter the dialog's record.
    static CalendarRecord currentRecord(Dlg *d) { return d->m_currentRecord; }
};

// No test may ever wait for a person: a box nobody expected is answered and
// reported.
inline void installFailSafeResponder()
{
    CommonUtils::SetMessageResponder([](const MessageRequest &r) {
        // Only logs the text; the box is then answered with Ok and the test carries on.
        qWarning("unexpected message box: %s", qPrintable(r.text));
        return int(QMessageBox::Ok);
    });
}

// Records every modal message box and answers it.
class MessageLog
{
public:
    explicit MessageLog(int answer = QMessageBox::Ok) : m_answer(answer)
    {
        // The lambda keeps a pointer to this object, so the log must stay in place while its
        // responder is installed.
        CommonUtils::SetMessageResponder([this](const MessageRequest &r) {
            requests << r;
            return m_answer;
        });
    }
    // Installs the fail-safe responder, not whichever one was active before, so an outer
    // MessageLog stops recording once an inner one ends.
    ~MessageLog() { installFailSafeResponder(); }
    // Takes effect from the next box, because the responder reads m_answer at each call.
    void setAnswer(int answer) { m_answer = answer; }
    QStringList texts() const
    {
        QStringList t;
        for (const MessageRequest &r : requests)
            t << r.text;
        return t;
    }
    // In the order the boxes were raised; entries accumulate until a test clears them.
    QList<MessageRequest> requests;

private:
    int m_answer;
};
