#pragma once

// The right-hand panel of the page: the selected entry read-only (view mode)
// or the edit form (edit mode), and the save flow to the phone and the list.

#include "CalendarGlobal.h"
#include "CalendarTypes.h"

#include <QFrame>
#include <QPointer>
#include <QString>

class CCalendarUIDetailEdit;
class CCalendarUILogic;
class CalendarListModel;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QKeyEvent;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

class CALENDARUI_EXPORT CCalendarUIDetailDlg : public QFrame
{
    Q_OBJECT
public:
    explicit CCalendarUIDetailDlg(QWidget *parent = nullptr);
    ~CCalendarUIDetailDlg() override;

    // Shows a record in view mode (the list selection changed).
    void SetContact(const CalendarRecord &record);
    // Starts a new entry in edit mode.
    void NewContact();
    void SetEditDeleteEnabled(bool enabled);
    void SetCalendarAccount(const QString &account);
    void SetDefaultAccount(const QString &account);
    // Every text again in the language now chosen.
    void SetLanguage();
    // Without a phone nothing can be saved; an unsaved edit waits for it.
    void SetDeviceAvailable(bool available);
    // The list is reading from the phone; a question about an edit that
    // waited for the phone is asked once the reading has ended.
    void SetReading(bool bReading);
    bool HasUnsavedEdit() const;

    // Words for a stored repeat rule; empty when the rule is not one we read.
    QString GetRepeatDescription(const QString &rule);
    QString GetWeekdayNameByCode(const QString &code);
    // The last day of an all-day entry from its stored end, as yyyy-MM-dd.
    QString GetAllDayEndDate(const QString &value);

signals:
    void signDeleteRecord(int lID);
    // The phone took a save; emitted before the list holds the saved version.
    void signRecordSaved(int iid, bool bNew);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void onSaveButtonClicked();
    void onCancel();
    void onEditContentInfo();
    void onDeleteRecord();
    void onDetailChanged();

private:
    friend class DetailTestAccess;

    void initWidget();
    void initObjectName();
    void assembleWidget();
    void setWidgetProterty();
    void initConnectSignalSlot();
    void retranslate();
    void alignRows();

    void setContactDetail(const CalendarRecord &record);
    // The view page's texts of a record, read from its fields, then shown.
    struct ShownValues
    {
        QString title;
        QString location;
        QString start;
        QString end;
        QString summary;
        QString repeat;
        QString remind;
        bool allday = false;
    };
    ShownValues readShownValues(const CalendarRecord &record);
    void showValues(const ShownValues &values);
    // true when the phone took the entry.
    bool SaveContact();
    void ShowViewMode();
    void ShowEditMode();
    bool askSaveChanges();
    // Unsaved changes: true when the user chose to save them (the save ran).
    bool saveChangesIfAsked();
    void setRemindLimit();
    // An entry without a title is not saved: says so and gives the title the focus.
    bool refuseEmptyTitle();
    // Unsaved changes; Save is enabled for them while a phone is there.
    void setUnsaved(bool unsaved);
    void askAfterReconnect();
    void queueAskAfterReconnect();

    CCalendarUILogic *m_pLogic = nullptr;
    CalendarListModel *m_pListModel = nullptr;
    CCalendarUIDetailEdit *m_pDetailEdit = nullptr;
    QStackedWidget *m_pStackedWidget = nullptr;
    QString m_strCalendarAccount;
    QString m_strRecordAccount;
    QString m_strDefaultAccount;
    CalendarRecord m_currentRecord;
    CalendarRecord m_savedRecord;
    // What the view page's labels show, in which language: the same entry
    // announced again (each keystroke of a search) is not laid out again.
    CalendarRecord m_shownRecord;
    QString m_shownLanguage;
    bool m_bEditDeleteEnabled = false;
    bool m_bUnsaved = false;
    bool m_bDeviceAvailable = true;
    bool m_bAskAfterReconnect = false;
    bool m_bAskQueued = false;
    bool m_bReading = false;
    CalendarRecord m_pendingRecord;
    // The window whose closing asks about an unsaved edit first.
    QPointer<QWidget> m_pWatchedWindow;

    // View page
    QVBoxLayout *m_pMainLayout = nullptr;
    QWidget *m_pViewPage = nullptr;
    QWidget *m_pTopWidget = nullptr;
    QLabel *m_pTitleCaption = nullptr;
    QScrollArea *m_pTitleScrollArea = nullptr;
    QLabel *m_pTitleLabel = nullptr;
    QScrollArea *m_pViewScrollArea = nullptr;
    QWidget *m_pContentWidget = nullptr;

    QWidget *m_pLocationWidget = nullptr;
    QLabel *m_pLocationCaption = nullptr;
    QLabel *m_pLocationLabel = nullptr;
    QWidget *m_pStartWidget = nullptr;
    QLabel *m_pStartCaption = nullptr;
    QLabel *m_pStartLabel = nullptr;
    QWidget *m_pEndWidget = nullptr;
    QLabel *m_pEndCaption = nullptr;
    QLabel *m_pEndLabel = nullptr;
    QWidget *m_pAlldayWidget = nullptr;
    QCheckBox *m_pAlldayCheck = nullptr;
    QLabel *m_pAlldayLabel = nullptr;
    QWidget *m_pSummaryWidget = nullptr;
    QLabel *m_pSummaryCaption = nullptr;
    QLabel *m_pSummaryLabel = nullptr;
    QWidget *m_pRepeatWidget = nullptr;
    QLabel *m_pRepeatCaption = nullptr;
    QLabel *m_pRepeatLabel = nullptr;
    QWidget *m_pRemindWidget = nullptr;
    QLabel *m_pRemindCaption = nullptr;
    QLabel *m_pRemindLabel = nullptr;

    // Button bar
    QWidget *m_pButtonWidget = nullptr;
    QPushButton *m_pEditButton = nullptr;
    QPushButton *m_pDeleteButton = nullptr;
    QPushButton *m_pSaveButton = nullptr;
    QPushButton *m_pCancelButton = nullptr;
};
