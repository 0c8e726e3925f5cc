#pragma once

// The whole calendar page below the host's frame: the top bar with the search
// box and Add, Delete, Refresh; the list panel with its button bar (select-all
// box, account menu, All/Pending/Done, record count); and on the right either
// the detail panel or the notice that there are no entries.

#include "CalendarGlobal.h"
#include "CalendarTypes.h"

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QString>

class QAction;
class QHBoxLayout;
class QLabel;
class QMenu;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class QWidget;
class CalendarListModel;
class CCalendarUIDetailDlg;
class CCalendarUIList;
class SearchLineEdit;
class TriStateCheckBox;

class CALENDARUI_EXPORT CCalendarUIContent : public QFrame
{
    Q_OBJECT
public:
    explicit CCalendarUIContent(QWidget *parent = nullptr);
    ~CCalendarUIContent() override;

    // Reads all records from the phone again.
    void UpdateView();
    // true: clear the list and read; false: stop a running read.
    void UpdateCalendarInfo(bool bConnected);
    void SetDeviceAvaible(bool bAvailable);
    void SetCalendarKeyEnabled(bool bEnabled);
    void SetListSearchSortEnabled(bool bSearchEnabled, bool bSortEnabled);
    void GetSelectedCalendarIID(QList<QString> *pTitles, QList<int> *pIds);
    void SetLanguage();

    void SetCalendarAccount(const QString &strAccount);
    void SetDefaultAccount(const QString &strAccount);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void ShowParentProgress(int iMin, int iMax, QString progressText);
    void SetParentPos(int delPossion, bool delResult, QString name, bool finished);
    void signalsSelectCount(int nCount);
    void signalDelCalendar();
    void signalUptCalendar();

public slots:
    void onShowDetailOrNoCalendar(bool bHaveCalendar);

private slots:
    void onCalendarListSelectChange();
    void onAddNewCalendarContent();
    void onSetDetailEditDeleteEnabled(bool bShow);
    void onEditCalendarContent(int miid);
    void onShowDeleteProgress(int iMin, int iMax, QString progressText);
    void onGetDeletePosition(int delPossion, bool delResult, QString name, bool finished);
    void onAddAccount(QString strValue);
    void onInitAccount(bool bStart, QString strDefaultAccount);
    void onSetRecordSummary(int iRecordCount, int iFindRecordCount);
    void onSelectAccount(QAction *action);
    void onCalendarCheckboxChanged(int iState);
    void onSelectedCalendarNumChange(Qt::CheckState state);
    void onSelectPendingRecords();
    void onSelectDoneRecords();
    void onSelectAllRecords();
    void onReadingChanged(bool bReading);

private:
    void init();
    void initWidget();
    void initObjectName();
    void assembleWidget();
    void setWidgetProperty();
    void initConnectSignalSlot();

    // The record count text: the number fills the first "%d" (or goes in
    // front when there is none) and a second "%d" as well.
    static QString recordCountText(int iCount);
    void setRecordTypeButtonsDown(QPushButton *pDown);
    // Keyboard: tab order, the page's shortcuts, and the tooltips that name them.
    void initKeyboard();
    void setShortcutToolTips();
    // Presses the button as a click would, when it can be pressed.
    void pressByKey(QPushButton *pButton);
    // The notice shown instead of the detail: reading, no phone, nothing
    // matches the search or filter, or an empty phone.
    void updateNotice();

    QVBoxLayout *m_pMainLayout = nullptr;
    QWidget *m_pTopWidget = nullptr;
    QWidget *m_pSearchFrame = nullptr;
    QHBoxLayout *m_pTopLayout = nullptr;
    QHBoxLayout *m_pSearchLayout = nullptr;
    SearchLineEdit *m_pSearchLineEdit = nullptr;
    QPushButton *m_pAddButton = nullptr;
    QPushButton *m_pDeleteButton = nullptr;
    QPushButton *m_pRefreshButton = nullptr;
    QPushButton *m_pImportButton = nullptr;
    QPushButton *m_pExportButton = nullptr;
    QWidget *m_pBodyWidget = nullptr;
    QHBoxLayout *m_pBodyLayout = nullptr;
    QWidget *m_pLeftFrame = nullptr;
    QVBoxLayout *m_pLeftLayout = nullptr;
    CCalendarUIList *m_pCalendarList = nullptr;
    QWidget *m_pButtonGroup = nullptr;
    QHBoxLayout *m_pButtonGroupLayout = nullptr;
    TriStateCheckBox *m_pCheckBox = nullptr;
    QPushButton *m_pAccountButton = nullptr;
    QMenu *m_pAccountMenu = nullptr;
    // Guarded: clearing the menu deletes its actions.
    QPointer<QAction> m_pAllAccountAction;
    QPointer<QAction> m_pCurrentAccountAction;
    QPushButton *m_pPendingButton = nullptr;
    QPushButton *m_pDoneButton = nullptr;
    QPushButton *m_pAllButton = nullptr;
    QLabel *m_pCountLabel = nullptr;
    QWidget *m_pRightFrame = nullptr;
    QVBoxLayout *m_pRightLayout = nullptr;
    QStackedWidget *m_pStackedWidget = nullptr;
    QWidget *m_pNoCalendarWidget = nullptr;
    QHBoxLayout *m_pNoCalendarLayout = nullptr;
    QLabel *m_pNoCalendarIcon = nullptr;
    QLabel *m_pNoCalendarText = nullptr;
    CCalendarUIDetailDlg *m_pDetailDlg = nullptr;
    CalendarListModel *m_pListModel = nullptr;
    CalendarRecord m_currentRecord;
    QString m_strAllAccount;
    int m_nFindCount = 0;
    int m_nRecordCount = 0;
    bool m_bDeviceAvailable = false;
    bool m_bReading = false;
    // Entries are shown but none is chosen (the selection was cleared).
    bool m_bNoEntryChosen = false;
    // Off while a long operation runs (the page is greyed out).
    bool m_bKeysEnabled = true;
    bool m_bEditEnabled = false;
};
