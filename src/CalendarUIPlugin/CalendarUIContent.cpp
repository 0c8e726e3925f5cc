/*
 * Builds the calendar page and joins its parts: a toolbar on top, the entry list with its button
 * bar on the left, and on the right a stack showing either a notice or the detail panel. The
 * constructor creates, arranges and connects the widgets; after that the page runs on signals. A
 * changed selection is fetched from the list as a record and handed to the detail panel, while the
 * counts from the list model decide the count text, the notice and the visible page. Accounts
 * reported by the worker thread object fill a menu, and the chosen one is passed to both panels.
 */
#include "CalendarUIContent.h"

#include "CalendarFileActions.h"

#include "CalendarListModel.h"
#include "CalendarListView.h"
#include "CalendarLog.h"
#include "CalendarUIDetailDlg.h"
#include "CalendarUIDetailEdit.h"
#include "CalendarUIList.h"
#include "CalendarUIThread.h"
#include "SearchLineEdit.h"

#include "Change.h"
#include "CommonUtils.h"
#include "TriStateCheckBox.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// Relative to the working directory of the process. QPixmap gives an empty picture when it cannot
// load the file, and the notice then shows its text only.
const QString kNoCalendarImage = QStringLiteral("./plugins/CalendarUIPlugin/excalmatory point.png");
// Marks the account entries of the menu (the all-accounts entry has none).
const QString kAccountData = QStringLiteral("ACCOUNT");
// Blanks rather than nothing: a QAction without a tool tip returns its text instead, and
// onSelectAccount reads the account from the tool tip. Trimmed, the blanks become the empty
// account that stands for all accounts.
const QString kAllAccountToolTip = QStringLiteral("  ");

// Account names come from the phone: an "&" in them is a character, not a
// keyboard shortcut.
QString noMnemonic(QString text)
{
    // "A&B" becomes "A&&B", which a button or menu draws as "A&B".
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}
} // namespace

CCalendarUIContent::CCalendarUIContent(QWidget *parent) : QFrame(parent)
{
    m_currentRecord.iid = -1;
    init();
}

CCalendarUIContent::~CCalendarUIContent() = default;

// The order matters: the later steps use pointers set by initWidget, the stack needs its pages
// from assembleWidget before setWidgetProperty picks one, and the slots are connected last so that
// setting the initial states does not run them. One connection, to the record counts, is made
// earlier in initObjectName.
void CCalendarUIContent::init()
{
    CAL_LOG_ENTER();
    initWidget();
    initObjectName();
    assembleWidget();
    setWidgetProperty();
    initConnectSignalSlot();
    CAL_LOG_LEAVE();
}

// Apart from the detail panel, the widgets created here get a parent at once, so Qt deletes them
// with the page. The layouts are made without a parent and receive theirs from setLayout in
// assembleWidget. The list panel and the list model come from GetInstace and GetInstance and may
// be null, which later steps check.
void CCalendarUIContent::initWidget()
{
    CAL_LOG_ENTER();
    m_pMainLayout = new QVBoxLayout;
    m_pTopWidget = new QWidget(this);
    m_pSearchFrame = new QWidget(m_pTopWidget);
    m_pTopLayout = new QHBoxLayout;
    m_pSearchLayout = new QHBoxLayout;
    m_pSearchLineEdit = new SearchLineEdit(m_pSearchFrame);
    m_pAddButton = new QPushButton(m_pTopWidget);
    m_pDeleteButton = new QPushButton(m_pTopWidget);
    m_pRefreshButton = new QPushButton(m_pTopWidget);
    m_pImportButton = new QPushButton(m_pTopWidget);
    m_pExportButton = new QPushButton(m_pTopWidget);

    m_pBodyWidget = new QWidget(this);
    m_pBodyLayout = new QHBoxLayout;
    m_pLeftFrame = new QWidget(m_pBodyWidget);
    m_pLeftLayout = new QVBoxLayout;
    m_pCalendarList = CCalendarUIList::GetInstace();
    if (m_pCalendarList) {
        m_pCalendarList->SetSearchLineEdit(m_pSearchLineEdit);
    }

    // Shown by the list panel above its list (SetTopWidget re-parents it).
    m_pButtonGroup = new QWidget(m_pLeftFrame);
    m_pButtonGroupLayout = new QHBoxLayout;
    m_pCheckBox = new TriStateCheckBox(m_pButtonGroup);
    m_pAccountButton = new QPushButton(m_pButtonGroup);
    m_pAccountMenu = new QMenu(m_pAccountButton);
    m_pPendingButton = new QPushButton(m_pButtonGroup);
    m_pDoneButton = new QPushButton(m_pButtonGroup);
    m_pAllButton = new QPushButton(m_pButtonGroup);
    m_pCountLabel = new QLabel(m_pButtonGroup);

    m_pRightFrame = new QWidget(m_pBodyWidget);
    m_pRightLayout = new QVBoxLayout;
    m_pStackedWidget = new QStackedWidget(m_pRightFrame);
    m_pNoCalendarWidget = new QWidget(m_pRightFrame);
    m_pNoCalendarLayout = new QHBoxLayout;
    m_pNoCalendarIcon = new QLabel(m_pNoCalendarWidget);
    m_pNoCalendarText = new QLabel(m_pNoCalendarWidget);
    // Becomes a page of the stack in assembleWidget.
    m_pDetailDlg = new CCalendarUIDetailDlg(nullptr);
    m_pListModel = CalendarListModel::GetInstance();
    CAL_LOG_LEAVE();
}

// Style sheet selectors and findChild look widgets up by object name, so a changed name still
// compiles but loses whatever refers to it. The record count signal is connected here too, ahead
// of the checks in initConnectSignalSlot, and so does not depend on the list panel.
void CCalendarUIContent::initObjectName()
{
    CAL_LOG_SCOPE();
    m_pMainLayout->setObjectName(QStringLiteral("CalendarUIPlugin_CalendarContent_LayoutMainFrame"));
    m_pTopWidget->setObjectName(QStringLiteral("CalendarUIPlugin_TopWidget"));
    m_pAddButton->setObjectName(QStringLiteral("ImageUIPlugin_ImageAddButton"));
    m_pDeleteButton->setObjectName(QStringLiteral("CalendarUIPlugin_ButtonCalendarDelete"));
    m_pRefreshButton->setObjectName(QStringLiteral("CalendarUIPlugin_ButtonCalendarRefresh"));
    m_pImportButton->setObjectName(QStringLiteral("CalendarUIPlugin_ButtonCalendarImport"));
    m_pExportButton->setObjectName(QStringLiteral("CalendarUIPlugin_ButtonCalendarExport"));
    m_pBodyLayout->setObjectName(QStringLiteral("CalendarUIPlugin_CalendarContent_LayoutContentFrame"));
    m_pLeftFrame->setObjectName(QStringLiteral("CalendarUIPlugin_CalendarContent_WidgetLeftFrame"));
    m_pLeftLayout->setObjectName(QStringLiteral("CalendarUIPlugin_CalendarContent_LayoutLeftFrame"));
    m_pButtonGroup->setObjectName(QStringLiteral("CalendarUIPlugin_Calendar_ButtonGroup"));
    m_pButtonGroupLayout->setObjectName(QStringLiteral("CalendarUIPlugin_LayoutButtonGroupWidget"));
    m_pCheckBox->setObjectName(QStringLiteral("CalendarUIPlugin_CalendarCheckBox"));
    m_pAccountButton->setObjectName(QStringLiteral("CalendarUIPlugin_ButtonAccount"));
    m_pPendingButton->setObjectName(QStringLiteral("CalendarUIPlugin_ButtonPending"));
    m_pDoneButton->setObjectName(QStringLiteral("CalendarUIPlugin_ButtonDone"));
    m_pAllButton->setObjectName(QStringLiteral("CalendarUIPlugin_ButtonAll"));
    m_pRightFrame->setObjectName(QStringLiteral("CalendarUIPlugin_CalendarContent_WidgetRightFrame"));
    m_pCountLabel->setObjectName(QStringLiteral("CalendarUIPlugin_LabelRecordCount"));
    m_pNoCalendarIcon->setObjectName(QStringLiteral("CalendarUIPlugin_LabelNoticeIcon"));
    m_pNoCalendarText->setObjectName(QStringLiteral("CalendarUIPlugin_LabelNoticeText"));

    if (!m_pListModel) {
        CAL_LOG_ARG_NULL();
        return;
    }
    connect(m_pListModel, &CalendarListModel::signRecordsCount, this, &CCalendarUIContent::onSetRecordSummary);
}

void CCalendarUIContent::assembleWidget()
{
    CAL_LOG_SCOPE();
    if (!m_pNoCalendarWidget || !m_pNoCalendarLayout || !m_pNoCalendarIcon || !m_pNoCalendarText || !m_pBodyLayout) {
        CAL_LOG_ARG_NULL();
        return;
    }

    m_pSearchLayout->setContentsMargins(0, 0, 0, 0);
    m_pSearchLayout->setAlignment(Qt::AlignTop);
    m_pSearchLayout->addWidget(m_pSearchLineEdit);
    m_pSearchFrame->setLayout(m_pSearchLayout);

    m_pTopLayout->setContentsMargins(7, 4, 8, 4);
    m_pTopLayout->setAlignment(Qt::AlignTop);
    m_pTopLayout->addWidget(m_pSearchFrame, 0, Qt::AlignLeft);
    m_pTopLayout->addStretch();
    m_pTopLayout->addWidget(m_pAddButton, 0, Qt::AlignRight);
    m_pTopLayout->addWidget(m_pDeleteButton, 0, Qt::AlignRight);
    m_pTopLayout->addWidget(m_pRefreshButton, 0, Qt::AlignRight);
    m_pTopLayout->addWidget(m_pImportButton, 0, Qt::AlignRight);
    m_pTopLayout->addWidget(m_pExportButton, 0, Qt::AlignRight);
    m_pTopWidget->setLayout(m_pTopLayout);

    m_pButtonGroupLayout->setContentsMargins(8, 4, 9, 3);
    m_pButtonGroupLayout->setSpacing(4);
    m_pButtonGroupLayout->setAlignment(Qt::AlignVCenter);
    m_pButtonGroupLayout->addWidget(m_pCheckBox, 0, Qt::AlignLeft);
    m_pButtonGroupLayout->addWidget(m_pAccountButton, 0, Qt::AlignLeft);
    // This stretch and the one after the three record type buttons share the spare width equally,
    // which keeps those buttons between the account button and the count.
    m_pButtonGroupLayout->addStretch();
    m_pButtonGroupLayout->addWidget(m_pAllButton, 0, Qt::AlignLeft);
    m_pButtonGroupLayout->addWidget(m_pPendingButton, 0, Qt::AlignLeft);
    m_pButtonGroupLayout->addWidget(m_pDoneButton, 0, Qt::AlignLeft);
    m_pButtonGroupLayout->addStretch();
    m_pButtonGroupLayout->addWidget(m_pCountLabel, 0, Qt::AlignRight);
    m_pButtonGroup->setLayout(m_pButtonGroupLayout);

    m_pLeftLayout->setContentsMargins(0, 0, 0, 0);
    m_pLeftLayout->setAlignment(Qt::AlignRight);
    if (m_pCalendarList) {
        m_pCalendarList->SetTopWidget(m_pButtonGroup);
        m_pLeftLayout->addWidget(m_pCalendarList);
    } else {
        CAL_LOG_ARG_NULL();
    }
    m_pLeftFrame->setLayout(m_pLeftLayout);

    m_pNoCalendarLayout->setAlignment(Qt::AlignCenter);
    m_pNoCalendarLayout->setSpacing(10);
    m_pNoCalendarLayout->addWidget(m_pNoCalendarIcon);
    m_pNoCalendarLayout->addWidget(m_pNoCalendarText);
    m_pNoCalendarWidget->setLayout(m_pNoCalendarLayout);

    // The order gives the pages their numbers: 0 is the notice, 1 the detail panel. The
    // setCurrentIndex calls elsewhere rely on them. addWidget also makes the stack the owner of
    // both pages.
    m_pStackedWidget->addWidget(m_pNoCalendarWidget);
    if (m_pDetailDlg) {
        m_pStackedWidget->addWidget(m_pDetailDlg);
    }

    m_pRightLayout->setContentsMargins(0, 0, 0, 0);
    m_pRightLayout->addSpacing(4);
    m_pRightLayout->addWidget(m_pStackedWidget);
    m_pRightFrame->setLayout(m_pRightLayout);

    m_pBodyLayout->setContentsMargins(0, 0, 0, 0);
    m_pBodyLayout->setSpacing(0);
    m_pBodyLayout->addWidget(m_pLeftFrame);
    m_pBodyLayout->addSpacing(6);
    m_pBodyLayout->addWidget(m_pRightFrame);
    m_pBodyWidget->setLayout(m_pBodyLayout);

    m_pMainLayout->setContentsMargins(0, 0, 0, 0);
    m_pMainLayout->setSpacing(0);
    m_pMainLayout->addWidget(m_pTopWidget);
    m_pMainLayout->addWidget(m_pBodyWidget);
    setLayout(m_pMainLayout);
}

// Sets sizes, texts and the starting state. The controls disabled here are released later: the add
// button in SetCalendarAccount, the check box there and in onShowDetailOrNoCalendar, and the
// account button in onInitAccount.
void CCalendarUIContent::setWidgetProperty()
{
    CAL_LOG_SCOPE();
    if (!m_pBodyLayout || !m_pLeftLayout || !m_pDetailDlg || !m_pNoCalendarWidget || !m_pNoCalendarIcon ||
        !m_pNoCalendarText) {
        CAL_LOG_ARG_NULL();
        return;
    }

    m_pTopWidget->setFixedHeight(33);
    m_pSearchFrame->setFixedSize(248, 25);
    m_pSearchLineEdit->setFixedHeight(25);
    m_pSearchLineEdit->SetDefaultText(CalendarTr("IDS_CORE_SEARCH"), true);

    setShortcutToolTips();
    for (QPushButton *pButton : {m_pAddButton, m_pDeleteButton, m_pRefreshButton}) {
        // Reached with Tab; a click leaves the focus where it was.
        pButton->setFocusPolicy(Qt::TabFocus);
        pButton->setEnabled(false);
    }

    m_pButtonGroup->setContentsMargins(0, 0, 0, 0);
    m_pCheckBox->setFixedSize(13, 13);
    // Today's styles draw a larger check mark than 13 pixels, which the box
    // would cut off at its right and bottom edges.
    m_pCheckBox->setStyleSheet(QStringLiteral("QCheckBox::indicator { width: 13px; height: 13px; }"));
    m_pCheckBox->setFocusPolicy(Qt::TabFocus);
    m_pCheckBox->setEnabled(false);

    m_strAllAccount = CalendarTr("IDS_STR_ALLACCOUNT");
    m_pAccountButton->setText(m_strAllAccount);
    m_pAccountButton->setFixedWidth(140);
    m_pAccountButton->setFocusPolicy(Qt::TabFocus);
    m_pAccountButton->setEnabled(false);
    // A push button with a menu opens it on a click, so the account button needs no clicked
    // connection; the choice arrives through QMenu::triggered.
    m_pAccountButton->setMenu(m_pAccountMenu);
    m_pAccountMenu->setMinimumWidth(160);

    m_pPendingButton->setToolTip(CalendarTr("IDS_STR_TIPS_RECORDTYPE_PENDING"));
    m_pDoneButton->setToolTip(CalendarTr("IDS_STR_TIPS_RECORDTYPE_DONE"));
    m_pAllButton->setToolTip(CalendarTr("IDS_STR_TIPS_RECORDTYPE_ALL"));
    for (QPushButton *pButton : {m_pPendingButton, m_pDoneButton, m_pAllButton}) {
        pButton->setFocusPolicy(Qt::TabFocus);
        pButton->setEnabled(false);
    }

    // As wide as its text in every language, "10000 entries" included.
    m_pCountLabel->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    m_pCountLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pCountLabel->setText(CalendarTr("IDS_STR_NOCALENDAR"));
    m_pCountLabel->setStyleSheet(QStringLiteral("QLabel{color:rgb(127,127,127);}QToolTip{color:rgb(0,0,0)}"));

    m_pRightFrame->setFixedWidth(360);
    m_pStackedWidget->setContentsMargins(0, 0, 0, 0);
    m_pStackedWidget->setCurrentIndex(0);

    m_pNoCalendarIcon->setPixmap(QPixmap(kNoCalendarImage));
    // Texts from the phone and the language files are never rich text.
    m_pNoCalendarText->setTextFormat(Qt::PlainText);
    // Longer notices wrap inside the right column.
    m_pNoCalendarText->setWordWrap(true);
    m_pNoCalendarText->setMaximumWidth(280);
    m_pCountLabel->setTextFormat(Qt::PlainText);
    updateNotice();
}

// Without the list panel or the model nothing is connected, and the keyboard handling is not set
// up either. The worker thread comes last, so a null thread only costs the account signals.
void CCalendarUIContent::initConnectSignalSlot()
{
    CAL_LOG_SCOPE();
    if (!m_pCalendarList || !m_pListModel) {
        CAL_LOG_ARG_NULL();
        return;
    }
    CCalendarUIList *pList = m_pCalendarList;
    connect(pList, &CCalendarUIList::CalendarDetialChange, this, &CCalendarUIContent::onCalendarListSelectChange);
    connect(pList, &CCalendarUIList::signEditDeleteCalendar, this, &CCalendarUIContent::onSetDetailEditDeleteEnabled);
    connect(pList, &CCalendarUIList::ShowProgress, this, &CCalendarUIContent::onShowDeleteProgress);
    connect(pList, &CCalendarUIList::SetProgressPossion, this, &CCalendarUIContent::onGetDeletePosition);
    connect(pList, &CCalendarUIList::editCalendar, this, &CCalendarUIContent::onEditCalendarContent);
    if (m_pDetailDlg) {
        connect(m_pDetailDlg, &CCalendarUIDetailDlg::signDeleteRecord, pList, &CCalendarUIList::onDeleteRecordsByID);
    }
    connect(m_pListModel, &CalendarListModel::signCalendarExist, this, &CCalendarUIContent::onShowDetailOrNoCalendar);
    connect(pList, &CCalendarUIList::signalsSelectCount, this, &CCalendarUIContent::signalsSelectCount);
    connect(pList, &CCalendarUIList::signSelectedCountNumChange, this,
            &CCalendarUIContent::onSelectedCalendarNumChange);
    connect(pList, &CCalendarUIList::signReadingChanged, this, &CCalendarUIContent::onReadingChanged);
    connect(m_pAddButton, &QPushButton::clicked, this, &CCalendarUIContent::onAddNewCalendarContent);
    connect(m_pDeleteButton, &QPushButton::clicked, pList, &CCalendarUIList::signalDelCalendar);
    connect(m_pRefreshButton, &QPushButton::clicked, pList, &CCalendarUIList::signalUptCalendar);
    // The import and export buttons get no connection in this class; this object receives them
    // together with the refresh button, and no pointer to it is kept.
    new CCalendarFileActions(this, pList, m_pRefreshButton, m_pImportButton, m_pExportButton);
    // stateChanged also fires when code sets the state, so onSelectedCalendarNumChange leads back
    // into onCalendarCheckboxChanged. It does not fire for an unchanged state, which keeps the two
    // from calling each other without end.
    connect(m_pCheckBox, &QCheckBox::stateChanged, this, &CCalendarUIContent::onCalendarCheckboxChanged);
    connect(m_pAccountMenu, &QMenu::triggered, this, &CCalendarUIContent::onSelectAccount);
    connect(m_pPendingButton, &QPushButton::clicked, this, &CCalendarUIContent::onSelectPendingRecords);
    connect(m_pDoneButton, &QPushButton::clicked, this, &CCalendarUIContent::onSelectDoneRecords);
    connect(m_pAllButton, &QPushButton::clicked, this, &CCalendarUIContent::onSelectAllRecords);

    initKeyboard();

    CCalendarUIThread *pThread = CCalendarUIThread::GetInstace();
    if (!pThread) {
        CAL_LOG_ARG_NULL();
        return;
    }
    // With the default connection type, a signal emitted in another thread is queued to the thread
    // this page lives in, so both slots may touch the menu.
    connect(pThread, &CCalendarUIThread::signalStartReadAccount, this, &CCalendarUIContent::onInitAccount);
    connect(pThread, &CCalendarUIThread::signalAccountValue, this, &CCalendarUIContent::onAddAccount);
}

// ---- operations called by the plug-in ----

void CCalendarUIContent::UpdateView()
{
    CAL_LOG_SCOPE();
    if (!m_pCalendarList) {
        CAL_LOG_ARG_NULL();
        return;
    }
    m_pCalendarList->RefreshCalendar();
}

void CCalendarUIContent::UpdateCalendarInfo(bool bConnected)
{
    CAL_LOG_SCOPE();
    if (!m_pCalendarList) {
        CAL_LOG_ARG_NULL();
        return;
    }
    m_pCalendarList->UpdateList(bConnected);
}

// The reading flag is cleared together with the device and before updateNotice, so that a later
// connection does not begin with a leftover reading notice.
void CCalendarUIContent::SetDeviceAvaible(bool bAvailable)
{
    CAL_LOG_SCOPE();
    m_bDeviceAvailable = bAvailable;
    if (!m_pCalendarList) {
        CAL_LOG_ARG_NULL();
        return;
    }
    m_pCalendarList->SetCalendarListDeviceAvaible(bAvailable);
    if (!bAvailable)
        m_bReading = false;
    if (m_pDetailDlg)
        m_pDetailDlg->SetDeviceAvailable(bAvailable);
    updateNotice();
    // With an empty list the notice page comes forward at once, unless an unsaved edit keeps the
    // detail panel in view.
    if (m_pListModel && m_pListModel->rowCount() == 0 && m_pStackedWidget &&
        !(m_pDetailDlg && m_pDetailDlg->HasUnsavedEdit())) {
        m_pStackedWidget->setCurrentIndex(0);
    }
}

// The flag is kept here as well as passed to the list, because pressByKey, the find shortcut and
// onEditCalendarContent test it.
void CCalendarUIContent::SetCalendarKeyEnabled(bool bEnabled)
{
    m_bKeysEnabled = bEnabled;
    if (!m_pCalendarList) {
        CAL_LOG_ARG_NULL();
        return;
    }
    m_pCalendarList->SetListKeyEnabled(bEnabled);
}

void CCalendarUIContent::SetListSearchSortEnabled(bool bSearchEnabled, bool bSortEnabled)
{
    if (!m_pCalendarList) {
        CAL_LOG_ARG_NULL();
        return;
    }
    m_pCalendarList->SetSearchSortEnabled(bSearchEnabled, bSortEnabled);
}

// Both lists belong to the caller and are left untouched when a pointer or the list panel is null.
void CCalendarUIContent::GetSelectedCalendarIID(QList<QString> *pTitles, QList<int> *pIds)
{
    if (!pTitles || !pIds || !m_pCalendarList) {
        CAL_LOG_ARG_NULL();
        return;
    }
    m_pCalendarList->GetSelectedCalendarIID(pTitles, pIds);
}

// Negative counts give no text, and 0 and 1 have texts of their own. From 2 up the number replaces
// the first %d of the translated text, or goes in front when there is none; a second %d is filled
// with the same number. For 12, "%d entries" and " entries" both give "12 entries".
QString CCalendarUIContent::recordCountText(int iCount)
{
    if (iCount < 0) {
        return QString();
    }
    if (iCount == 0) {
        return CalendarTr("IDS_STR_NOCALENDAR");
    }
    if (iCount == 1) {
        return CalendarTr("IDS_STR_CALENDARCOUNT");
    }
    const QString strNumber = QString::number(iCount);
    const QString strMark = QStringLiteral("%d");
    QString strText = CalendarTr("IDS_STR_CALENDARCOUNTS");
    const int iFirst = strText.indexOf(strMark);
    if (iFirst >= 0) {
        strText.replace(iFirst, strMark.size(), strNumber);
    } else {
        strText.prepend(strNumber);
    }
    const int iSecond = strText.indexOf(strMark);
    if (iSecond >= 0) {
        strText.replace(iSecond, strMark.size(), strNumber);
    }
    return strText;
}

void CCalendarUIContent::SetLanguage()
{
    CAL_LOG_SCOPE();
    if (!m_pNoCalendarText || !m_pCalendarList || !m_pAccountButton) {
        CAL_LOG_ARG_NULL();
        return;
    }
    setShortcutToolTips();
    m_pCalendarList->SetLanguage();
    if (m_pDetailDlg)
        m_pDetailDlg->SetLanguage();
    updateNotice();
    m_pCountLabel->setText(recordCountText(m_nFindCount));

    // m_strAllAccount still holds the old wording here, which is how the button is recognised as
    // showing all accounts; it must not be overwritten before the comparison. The elided form is
    // compared too because onSelectAccount shortens the text to 120 pixels. A button showing a
    // single account is left alone.
    const QString strOldAll = m_strAllAccount;
    const QString strNewAll = CalendarTr("IDS_STR_ALLACCOUNT");
    const bool bShowsAll =
        m_pAccountButton->toolTip() == strOldAll || m_pAccountButton->text() == strOldAll ||
        m_pAccountButton->text() == CommonUtils::GetElidedText(m_pAccountButton, strOldAll, 120, Qt::ElideRight);
    if (bShowsAll) {
        m_pAccountButton->setText(strNewAll);
        m_pAccountButton->setToolTip(strNewAll);
    }
    // Only the text changes: the blank tool tip marks this entry for onSelectAccount and has to
    // stay.
    if (m_pAllAccountAction) {
        m_pAllAccountAction->setText(strNewAll);
    }
    m_strAllAccount = strNewAll;
    // Re-translated whether or not accounts were read, so that no tooltip stays
    // in the old language.
    m_pPendingButton->setToolTip(CalendarTr("IDS_STR_TIPS_RECORDTYPE_PENDING"));
    m_pDoneButton->setToolTip(CalendarTr("IDS_STR_TIPS_RECORDTYPE_DONE"));
    m_pAllButton->setToolTip(CalendarTr("IDS_STR_TIPS_RECORDTYPE_ALL"));
}

// An empty account means all accounts. The add button is released only while a device is
// available, the check box in either case. Both panels get the same value so that list and detail
// agree.
void CCalendarUIContent::SetCalendarAccount(const QString &strAccount)
{
    if (!m_pDetailDlg || !m_pCalendarList) {
        CAL_LOG_ARG_NULL();
        return;
    }
    if (m_bDeviceAvailable) {
        m_pAddButton->setEnabled(true);
    }
    m_pCheckBox->setEnabled(true);
    m_pDetailDlg->SetCalendarAccount(strAccount);
    m_pCalendarList->SetAccountInformation(strAccount);
}

void CCalendarUIContent::SetDefaultAccount(const QString &strAccount)
{
    if (!m_pDetailDlg || !m_pCalendarList) {
        CAL_LOG_ARG_NULL();
        return;
    }
    m_pDetailDlg->SetDefaultAccount(strAccount);
    m_pCalendarList->SetDefaultAccount(strAccount);
}

// ---- slots ----

void CCalendarUIContent::onShowDetailOrNoCalendar(bool bHaveCalendar)
{
    if (!m_pNoCalendarWidget || !m_pDetailDlg) {
        CAL_LOG_ARG_NULL();
        return;
    }
    // An unsaved edit stays in view while the list is away (phone pulled out).
    const bool unsavedEdit = m_pDetailDlg && m_pDetailDlg->HasUnsavedEdit();
    // With 5 entries listed and none selected, m_bNoEntryChosen is set and page 0 shows the
    // notice; choosing a row brings up page 1. An unsaved edit selects page 1 whatever the other
    // two say.
    m_pStackedWidget->setCurrentIndex((bHaveCalendar && !m_bNoEntryChosen) || unsavedEdit ? 1 : 0);
    m_pCheckBox->setEnabled(bHaveCalendar);
}

void CCalendarUIContent::onCalendarListSelectChange()
{
    if (!m_pCalendarList || !m_pDetailDlg) {
        CAL_LOG_ARG_NULL();
        return;
    }
    m_pCalendarList->GetSelectedCalenarContentDetail(&m_currentRecord);
    // The checks after SetContact use this copy, so they still see the record that was handed over
    // even if the call leads back here and replaces m_currentRecord.
    const CalendarRecord record = m_currentRecord;
    m_pDetailDlg->SetContact(record);
    // No entry while entries are shown: the notice says so instead of an
    // empty detail, unless the detail kept an edit the user is still making.
    const bool none = record.iid == -1 && record.details.isEmpty();
    auto *pEdit = m_pDetailDlg->findChild<CCalendarUIDetailEdit *>();
    const bool editing = pEdit && pEdit->isVisibleTo(m_pDetailDlg);
    const bool wasNoEntryChosen = m_bNoEntryChosen;
    m_bNoEntryChosen = none && m_nFindCount > 0 && !editing;
    // Only a change of the flag calls for a new notice and page. updateNotice runs first so that
    // the text is right when the page comes up.
    if (m_bNoEntryChosen != wasNoEntryChosen) {
        updateNotice();
        onShowDetailOrNoCalendar(m_nFindCount > 0);
    }
}

// The selection is cleared before the new entry is opened: if clearing reports a changed
// selection, onCalendarListSelectChange hands the detail panel an empty record and may set
// m_bNoEntryChosen. Resetting the flag afterwards lets page 1 appear although no row is selected.
void CCalendarUIContent::onAddNewCalendarContent()
{
    CAL_LOG_SCOPE();
    if (!m_pDetailDlg || !m_pCalendarList) {
        CAL_LOG_ARG_NULL();
        return;
    }
    m_pCalendarList->ClearViewSelect();
    m_pDetailDlg->NewContact();
    m_bNoEntryChosen = false;
    onShowDetailOrNoCalendar(true);
}

void CCalendarUIContent::onSetDetailEditDeleteEnabled(bool bShow)
{
    if (!m_pDetailDlg) {
        CAL_LOG_ARG_NULL();
        return;
    }
    // Remembered for onEditCalendarContent, which must follow the same permission as the detail
    // panel.
    m_bEditEnabled = bShow;
    m_pDetailDlg->SetEditDeleteEnabled(bShow);
}

void CCalendarUIContent::onEditCalendarContent(int miid)
{
    // Enter or a double click on the one selected row: edit it, as the detail
    // panel's Edit button does, while that button could be pressed.
    if (!m_pDetailDlg || !m_pCalendarList) {
        CAL_LOG_ARG_NULL();
        return;
    }
    QList<QString> titles;
    QList<int> ids;
    m_pCalendarList->GetSelectedCalendarIID(&titles, &ids);
    auto *pEdit = m_pDetailDlg->findChild<CCalendarUIDetailEdit *>();
    const bool editing = pEdit && pEdit->isVisibleTo(m_pDetailDlg);
    // Every condition must hold: keys and editing are allowed, no edit is open, miid is the only
    // selected id, and its record is the one last handed to the detail panel. With ids 4 and 7
    // selected, Enter on 4 does nothing.
    if (!m_bKeysEnabled || !m_bEditEnabled || editing || ids != QList<int>{miid} || m_currentRecord.iid != miid)
        return;
    // Called by name, so the method must stay a slot or invokable under exactly this spelling;
    // after a rename the code would still compile, and the call would fail at run time with no
    // more than a warning.
    QMetaObject::invokeMethod(m_pDetailDlg, "onEditContentInfo");
}

// Deletion progress is only passed on from the list to whoever listens to the page's own signals;
// nothing of it is kept here.
void CCalendarUIContent::onShowDeleteProgress(int iMin, int iMax, QString progressText)
{
    emit ShowParentProgress(iMin, iMax, progressText);
}

void CCalendarUIContent::onGetDeletePosition(int delPossion, bool delResult, QString name, bool finished)
{
    emit SetParentPos(delPossion, delResult, name, finished);
}

// The menu text ends at the first semicolon: "Work;abc" shows as "Work", and a value without one
// is shown whole. The full value stays in the tool tip, where onSelectAccount reads it, so the
// tool tip is data and not just a hint.
void CCalendarUIContent::onAddAccount(QString strValue)
{
    if (!m_pAccountMenu) {
        CAL_LOG_ARG_NULL();
        return;
    }
    const int iSemicolon = strValue.indexOf(QLatin1Char(';'));
    const QString strName = iSemicolon >= 0 ? strValue.left(iSemicolon) : strValue;
    QAction *pAction = m_pAccountMenu->addAction(noMnemonic(strName));
    pAction->setToolTip(strValue);
    pAction->setData(kAccountData);
    pAction->setCheckable(true);
    pAction->setChecked(false);
}

// Begins a new round of accounts: the old entries go, both panels return to all accounts, and with
// bStart the all-accounts entry is made first, checked and current. Entries from onAddAccount then
// follow it. Without bStart the menu stays empty and the button is disabled with its last text.
void CCalendarUIContent::onInitAccount(bool bStart, QString strDefaultAccount)
{
    CAL_LOG_SCOPE();
    if (!m_pAccountButton || !m_pAccountMenu) {
        CAL_LOG_ARG_NULL();
        return;
    }
    delete m_pAllAccountAction.data();
    m_pAccountMenu->clear();
    // The menu's actions are gone; no entry is current until one is made.
    m_pCurrentAccountAction = nullptr;
    m_pAccountButton->setEnabled(bStart);
    SetCalendarAccount(QString());
    SetDefaultAccount(strDefaultAccount);
    if (bStart) {
        m_strAllAccount = CalendarTr("IDS_STR_ALLACCOUNT");
        m_pAllAccountAction = m_pAccountMenu->addAction(m_strAllAccount);
        m_pAllAccountAction->setToolTip(kAllAccountToolTip);
        m_pAllAccountAction->setCheckable(true);
        m_pAllAccountAction->setChecked(true);
        m_pCurrentAccountAction = m_pAllAccountAction;
        m_pAccountButton->setText(m_strAllAccount);
        m_pAccountButton->setToolTip(m_strAllAccount);
    }
}

void CCalendarUIContent::onSetRecordSummary(int iRecordCount, int iFindRecordCount)
{
    if (!m_pCountLabel) {
        CAL_LOG_ARG_NULL();
        return;
    }
    // The counts are stored before updateNotice reads them. With a phone connected, no reading
    // under way, 12 records and a search that finds none, the notice says that nothing matches,
    // sorting goes off while the search stays on, and page 0 comes up unless an edit is unsaved.
    m_nFindCount = iFindRecordCount;
    m_nRecordCount = iRecordCount;
    m_pCountLabel->setText(recordCountText(iFindRecordCount));
    updateNotice();
    // The search stays usable while any record exists, even when it finds none.
    SetListSearchSortEnabled(iRecordCount != 0, iFindRecordCount != 0);
    onShowDetailOrNoCalendar(iFindRecordCount != 0);
}

void CCalendarUIContent::onSelectAccount(QAction *action)
{
    CAL_LOG_SCOPE();
    if (!m_pAccountButton || !action) {
        CAL_LOG_ARG_NULL();
        return;
    }
    // Exactly one entry is checked: the one chosen last.
    if (m_pCurrentAccountAction) {
        m_pCurrentAccountAction->setChecked(false);
    }
    action->setChecked(true);
    m_pCurrentAccountAction = action;

    // Taken from the tool tip because the menu text is cut at the semicolon and has its ampersands
    // doubled. The blanks of the all-accounts entry trim to an empty string.
    const QString strAccount = action->toolTip().trimmed();
    SetCalendarAccount(strAccount);

    QString strDisplay = strAccount;
    if (strDisplay.isEmpty()) {
        m_strAllAccount = CalendarTr("IDS_STR_ALLACCOUNT");
        strDisplay = m_strAllAccount;
    }
    const int iSemicolon = strDisplay.indexOf(QLatin1Char(';'));
    if (iSemicolon >= 0) {
        strDisplay.truncate(iSemicolon);
    }
    // Shortened to 120 pixels because the button is fixed at 140. The ampersands are doubled after
    // measuring, so the extra characters, which are not drawn, do not count towards the width.
    m_pAccountButton->setText(
        noMnemonic(CommonUtils::GetElidedText(m_pAccountButton, strDisplay, 120, Qt::ElideRight)));
    m_pAccountButton->setToolTip(strDisplay);
}

void CCalendarUIContent::onCalendarCheckboxChanged(int iState)
{
    if (!m_pCalendarList) {
        CAL_LOG_ARG_NULL();
        return;
    }
    // The partly checked state matches neither branch: the list can report it through
    // onSelectedCalendarNumChange, and acting on it would alter the selection it describes.
    if (iState == Qt::Checked) {
        CalendarListView *pView = m_pCalendarList->GetListView();
        if (!pView) {
            CAL_LOG_ARG_NULL();
            return;
        }
        pView->selectAll();
    } else if (iState == Qt::Unchecked) {
        m_pCalendarList->ClearViewSelect();
    }
}

void CCalendarUIContent::onSelectedCalendarNumChange(Qt::CheckState state)
{
    if (!m_pCheckBox) {
        CAL_LOG_ARG_NULL();
        return;
    }
    m_pCheckBox->setCheckState(state);
}

// setDown changes only the look. A button has already let go when clicked is sent, so the chosen
// one stays pressed after its own click, and the other two are released in the same pass.
void CCalendarUIContent::setRecordTypeButtonsDown(QPushButton *pDown)
{
    for (QPushButton *pButton : {m_pAllButton, m_pPendingButton, m_pDoneButton}) {
        pButton->setDown(pButton == pDown);
    }
}

void CCalendarUIContent::onSelectPendingRecords()
{
    if (!m_pCalendarList) {
        CAL_LOG_ARG_NULL();
        return;
    }
    setRecordTypeButtonsDown(m_pPendingButton);
    // The list takes 0 for all records, 1 for pending and 2 for done; the three slots have to keep
    // to these numbers.
    m_pCalendarList->SetRecortType(1);
}

void CCalendarUIContent::onSelectDoneRecords()
{
    if (!m_pCalendarList) {
        CAL_LOG_ARG_NULL();
        return;
    }
    setRecordTypeButtonsDown(m_pDoneButton);
    m_pCalendarList->SetRecortType(2);
}

void CCalendarUIContent::onSelectAllRecords()
{
    if (!m_pCalendarList) {
        CAL_LOG_ARG_NULL();
        return;
    }
    setRecordTypeButtonsDown(m_pAllButton);
    m_pCalendarList->SetRecortType(0);
}

void CCalendarUIContent::onReadingChanged(bool bReading)
{
    m_bReading = bReading;
    if (m_pDetailDlg)
        m_pDetailDlg->SetReading(bReading);
    updateNotice();
}

void CCalendarUIContent::updateNotice()
{
    if (!m_pNoCalendarText || !m_pNoCalendarIcon) {
        CAL_LOG_ARG_NULL();
        return;
    }
    // The first state that applies wins: no phone, then reading, then entries listed with none
    // chosen, then records existing. The empty text is left for a connected phone without records.
    // Reading has to come before the counts, which may still be 0 or incomplete at that time.
    const char *key = "IDS_STR_NOTICE_EMPTY";
    if (!m_bDeviceAvailable)
        key = "IDS_STR_NOTICE_NO_PHONE";
    else if (m_bReading)
        key = "IDS_STR_NOTICE_READING";
    else if (m_nFindCount > 0 && m_bNoEntryChosen)
        key = "IDS_STR_NOTICE_NO_SELECTION";
    else if (m_nRecordCount > 0)
        key = "IDS_STR_NOTICE_NO_MATCH";
    m_pNoCalendarText->setText(CalendarTr(key));
    // Reading is no warning.
    m_pNoCalendarIcon->setVisible(m_bDeviceAvailable ? !m_bReading && !(m_nFindCount > 0 && m_bNoEntryChosen) : true);
}

void CCalendarUIContent::initKeyboard()
{
    // Tab goes through the list side as it reads: search, the toolbar, the
    // button bar, then the list.
    QWidget *pList = m_pCalendarList ? m_pCalendarList->GetListView() : nullptr;
    const QList<QWidget *> order = {m_pSearchLineEdit, m_pAddButton,  m_pDeleteButton,  m_pRefreshButton,
                                    m_pCheckBox,       m_pAccountButton, m_pAllButton, m_pPendingButton,
                                    m_pDoneButton,     pList};
    // Each step links one widget to the next, so the list above is the tab order. Without a list
    // view only the last link is left out.
    for (int i = 1; i < order.size(); ++i) {
        if (order.at(i - 1) && order.at(i))
            QWidget::setTabOrder(order.at(i - 1), order.at(i));
    }

    for (QPushButton *pButton : {m_pAllButton, m_pPendingButton, m_pDoneButton})
        pButton->installEventFilter(this);
    // Ticking every entry by keyboard leaves the focus on the box: Delete
    // there deletes them, as in the list.
    m_pCheckBox->installEventFilter(this);

    // Anywhere in the window; the page's own buttons decide whether they apply.
    auto *pFind = new QShortcut(QKeySequence::Find, this);
    connect(pFind, &QShortcut::activated, this, [this] {
        if (!m_bKeysEnabled || !m_pSearchLineEdit || !m_pSearchLineEdit->isEnabled())
            return;
        m_pSearchLineEdit->setFocus(Qt::ShortcutFocusReason);
        m_pSearchLineEdit->selectAll();
    });
    auto *pNew = new QShortcut(QKeySequence::New, this);
    connect(pNew, &QShortcut::activated, this, [this] { pressByKey(m_pAddButton); });
    auto *pRefresh = new QShortcut(QKeySequence::Refresh, this);
    connect(pRefresh, &QShortcut::activated, this, [this] { pressByKey(m_pRefreshButton); });
}

bool CCalendarUIContent::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_pCheckBox && event->type() == QEvent::KeyPress) {
        const auto *pKey = static_cast<QKeyEvent *>(event);
        // Only Delete without modifiers counts, and returning true keeps the key from the box
        // itself. Because pressByKey makes the click, nothing happens while the delete button is
        // disabled.
        if (pKey->key() == Qt::Key_Delete && pKey->modifiers() == Qt::NoModifier) {
            pressByKey(m_pDeleteButton);
            return true;
        }
    }
    // A button that loses the focus lets go of its pressed look; the chosen
    // record type keeps it when Tab moves on.
    if (event->type() == QEvent::FocusOut) {
        auto *pButton = qobject_cast<QPushButton *>(watched);
        if (pButton && pButton->isDown()) {
            QPointer<QPushButton> guarded(pButton);
            // The filter sees the event before the button does, and the button drops its pressed
            // state while handling it, so a direct setDown here would be undone. The queued call
            // runs afterwards; the QPointer covers a button deleted in between.
            QMetaObject::invokeMethod(
                this,
                [guarded] {
                    if (guarded)
                        guarded->setDown(true);
                },
                Qt::QueuedConnection);
        }
    }
    return QFrame::eventFilter(watched, event);
}

// Turns a key into a click only while keys are allowed and the button is visible and enabled, as a
// mouse click would need. Using click() runs the same connections as the mouse.
void CCalendarUIContent::pressByKey(QPushButton *pButton)
{
    if (m_bKeysEnabled && pButton && pButton->isVisible() && pButton->isEnabled())
        pButton->click();
}

// Runs at start and again after a language change. The key is written in the notation of the
// platform: the text "Add" with Ctrl+N becomes "Add (Ctrl+N)". Import and export have no shortcut
// here and show their text alone.
void CCalendarUIContent::setShortcutToolTips()
{
    auto withKey = [](const QString &text, const QKeySequence &key) {
        return text + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) + QLatin1Char(')');
    };
    m_pAddButton->setToolTip(withKey(CalendarTr("IDS_STR_ADDNEW"), QKeySequence(QKeySequence::New)));
    m_pDeleteButton->setToolTip(withKey(CalendarTr("IDS_CORE_DELETE"), QKeySequence(Qt::Key_Delete)));
    m_pRefreshButton->setToolTip(withKey(CalendarTr("IDS_CORE_REFRESH"), QKeySequence(QKeySequence::Refresh)));
    m_pSearchLineEdit->setToolTip(withKey(CalendarTr("IDS_CORE_SEARCH"), QKeySequence(QKeySequence::Find)));
    m_pImportButton->setToolTip(CalendarTr("IDS_ICAL_IMPORT"));
    m_pExportButton->setToolTip(CalendarTr("IDS_ICAL_EXPORT"));
}
