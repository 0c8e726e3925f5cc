#include "CalendarUIPlugin.h"

#include "CalendarListModel.h"
#include "CalendarLog.h"
#include "CalendarUIContent.h"
#include "CalendarUIDetailDlg.h"
#include "CalendarUIList.h"
#include "CalendarUILogic.h"
#include "CalendarUIThread.h"
#include "CalendarUIUndo.h"
#include "TransparenceWidget.h"

#include "GrayWindowAndProgessBarMeditor.h"
#include "PluginContainer.h"
#include "Startup.h"

#include <QByteArray>
#include <QPushButton>
#include <QShortcut>
#include <QSysInfo>
#include <QVBoxLayout>
#include <QWidget>

#include <utility>

namespace {
const QString kStatusBarPluginName = QStringLiteral("StatusBarMgrPlugin");

// Handed to the status bar: its cancel button stops the running operation.
int cancelRunningOperation()
{
    CCalendarUIThread::StopRuningOperation();
    return 0;
}
} // namespace

// Qt 6 checks the plug-in's metadata; this text is kept for hosts that still
// ask for the older verification data of the build.
extern "C" Q_DECL_EXPORT const char *qt_plugin_query_verification_data()
{
    static const QByteArray text = [] {
        QByteArray t("pattern=QT_PLUGIN_VERIFICATION_DATA\nversion=" QT_VERSION_STR "\ndebug=");
#ifdef QT_NO_DEBUG
        t += "false";
#else
        t += "true";
#endif
        t += "\nbuildkey=" + QSysInfo::buildAbi().toLatin1();
#if defined(Q_CC_CLANG)
        t += " clang";
#elif defined(Q_CC_GNU)
        t += " g++";
#endif
#ifdef QT_NO_DEBUG
        t += " release";
#else
        t += " debug";
#endif
        t += " full-config";
        return t;
    }();
    return text.constData();
}

CalendarUIPlugin::CalendarUIPlugin(QObject *parent) : QObject(parent) {}

// The page and the data service are released by OnDestroy, not here.
CalendarUIPlugin::~CalendarUIPlugin() = default;

// ---- IBaseInterface ----

void CalendarUIPlugin::BaseReserved1() {}

int CalendarUIPlugin::BaseReserved2()
{
    return 0;
}

// ---- IDestroyEvent ----

void CalendarUIPlugin::OnDestroy()
{
    CAL_LOG_ENTER();
    // A deletion may be running with the host window greyed: its finishing
    // report will never come, so give the window back now.
    if (m_bWindowLocked) {
        unlockAppWindow();
        if (IStatusBarUI *pStatusBar = statusBar()) {
            pStatusBar->CloseProgressBar(0, 1, QString(), QString(), 0);
        }
    }
    // A running read or deletion holds the data service: stop it and wait
    // before anything is released.
    CCalendarUIThread::StopAndWaitRunningOperation();
    // The list is process-wide; it must not show this page's records to a
    // later instance.
    if (m_pMainFrame) {
        CalendarListModel::GetInstance()->ClearAllCalendar();
    }
    // The page goes first, so that no widget is left holding the released
    // service; deleting it deletes the list panel, which releases the worker.
    delete m_pUndo; // it follows the list of this page only
    m_pUndo = nullptr;
    QWidget *pMainFrame = m_pMainFrame;
    forgetPage();
    delete pMainFrame;
    CCalendarUIThread::DestroyInstance();
    CCalendarUILogic::Destroy();
    m_pLogic = nullptr;
    m_pListModel = nullptr;
    m_pStatusBar = nullptr;
    m_pStatusBarObject = nullptr;
    m_pGrayMeditor = nullptr;
    m_pPluginContainer = nullptr;
    m_bCallbacksRegistered = false;
    m_bShown = false;
    CAL_LOG_LEAVE();
}

// ---- IUIPlugin ----

bool CalendarUIPlugin::Init()
{
    CAL_LOG_SCOPE();
    // Built and listening already: a second Init changes nothing.
    if (m_bCallbacksRegistered) {
        return true;
    }
    initWidget();
    initObjectName();
    assembleWidget();
    setWidgetProperty();
    initConnectSignalSlot();
    return true;
}

int CalendarUIPlugin::UiReserved1()
{
    return 0;
}

QString CalendarUIPlugin::UiReservedText()
{
    return QString();
}

int CalendarUIPlugin::UiReserved2()
{
    return 0;
}

QString CalendarUIPlugin::GetPluginName()
{
    return QStringLiteral("CalendarUIPlugin");
}

int CalendarUIPlugin::UiReserved3()
{
    return 0;
}

bool CalendarUIPlugin::ShowWindow(QWidget *parent, const QRect &rect)
{
    CAL_LOG_SCOPE();
    if (!parent || !m_pMainFrame || !m_pContent) {
        CAL_LOG_ARG_NULL();
        return false;
    }
    if (m_pMainFrame->parentWidget() != parent) {
        m_pMainFrame->setParent(parent);
    }
    m_pMainFrame->move(rect.topLeft());
    m_pMainFrame->resize(rect.width(), rect.height());
    m_pMainFrame->show();
    if (!m_bShown) {
        m_bShown = true;
        m_pContent->UpdateCalendarInfo(m_bConnected);
    }
    return true;
}

int CalendarUIPlugin::UiReserved4()
{
    return 0;
}

void CalendarUIPlugin::Hide()
{
    if (!m_pMainFrame) {
        CAL_LOG_ARG_NULL();
        return;
    }
    m_pMainFrame->hide();
}

void CalendarUIPlugin::FitSize(const QRect &rect)
{
    if (!m_pMainFrame || !m_pGrayFrame) {
        CAL_LOG_ARG_NULL();
        return;
    }
    m_pMainFrame->resize(rect.width(), rect.height());
    m_pMainFrame->move(rect.topLeft());
    m_pGrayFrame->UpdateDispalyRect(true);
}

int CalendarUIPlugin::UiReserved5()
{
    return 0;
}

bool CalendarUIPlugin::CheckText(const QString &text)
{
    return !text.isEmpty();
}

QWidget *CalendarUIPlugin::GetMainWidget()
{
    return m_pMainFrame;
}

bool CalendarUIPlugin::MoveWindow(QWidget *parent, const QPoint &pos)
{
    if (!parent || !m_pMainFrame) {
        CAL_LOG_ARG_NULL();
        return false;
    }
    if (m_pMainFrame->parentWidget() != parent) {
        // Qt hides a widget that changes parent; a shown page stays shown.
        const bool bWasShown = !m_pMainFrame->isHidden();
        m_pMainFrame->setParent(parent);
        if (bWasShown) {
            m_pMainFrame->show();
        }
    }
    m_pMainFrame->move(pos);
    return true;
}

void CalendarUIPlugin::ResetShowState()
{
    m_bShown = false;
}

// ---- INotify ----

int CalendarUIPlugin::Notify(int event)
{
    if (event == NOTIFY_LANGUAGE_CHANGED) {
        setLanguage();
    }
    return 0;
}

void CalendarUIPlugin::setLanguage()
{
    if (!m_pContent) {
        CAL_LOG_ARG_NULL();
        return;
    }
    m_pContent->SetLanguage();
    if (m_pUndo)
        m_pUndo->Retranslate();
}

// ---- building the page ----

void CalendarUIPlugin::initWidget()
{
    CAL_LOG_SCOPE();
    m_pLogic = CCalendarUILogic::Instance();
    m_pPluginContainer = Startup::GetPluginContainer();
    if (!m_pPluginContainer) {
        CAL_LOG_ARG_NULL();
        return;
    }
    m_pGrayMeditor = GrayWindowAndProgessBarMeditor::GetInstace();
    QObject *pStatusBarPlugin = m_pPluginContainer->GetPlugin(kStatusBarPluginName);
    m_pStatusBar = pStatusBarPlugin ? qobject_cast<IStatusBarUI *>(pStatusBarPlugin) : nullptr;
    m_pStatusBarObject = m_pStatusBar ? pStatusBarPlugin : nullptr;

    if (!m_pMainFrame) {
        m_pMainFrame = new QWidget;
        // The host owns the parent it re-parents the page into; should it
        // delete the page, every later call becomes a logged no-op.
        connect(m_pMainFrame, &QObject::destroyed, this, &CalendarUIPlugin::forgetPage);
    }
    if (!m_pContent) {
        m_pContent = new CCalendarUIContent(m_pMainFrame);
    }
    if (!m_pMainLayout) {
        m_pMainLayout = new QVBoxLayout;
    }
    if (!m_pGrayFrame) {
        m_pGrayFrame = new TransparenceWidget(nullptr);
    }
}

void CalendarUIPlugin::initObjectName()
{
    if (m_pMainFrame) {
        m_pMainFrame->setObjectName(QStringLiteral("CalendarUIPlugin_WidgetMainFrame"));
    }
    if (m_pMainLayout) {
        m_pMainLayout->setObjectName(QStringLiteral("CalendarUIPlugin_LayoutMainFrameWidget"));
    }
    if (m_pContent) {
        m_pContent->setObjectName(QStringLiteral("CalendarUIPlugin_WidgetCalendarUIContent"));
    }
    if (m_pGrayFrame) {
        m_pGrayFrame->setObjectName(QStringLiteral("CalendarUIPlugin_WidgetGrayMainFrame"));
    }
}

void CalendarUIPlugin::assembleWidget()
{
    CAL_LOG_SCOPE();
    if (!m_pMainFrame || !m_pContent || !m_pMainLayout) {
        CAL_LOG_ARG_NULL();
        return;
    }
    m_pContent->setParent(m_pMainFrame);
    m_pMainLayout->addWidget(m_pContent);
    m_pMainFrame->setLayout(m_pMainLayout);
    if (!m_pGrayFrame) {
        CAL_LOG_ARG_NULL();
        return;
    }
    m_pGrayFrame->setParent(m_pMainFrame);

    m_pAddButton = m_pContent->findChild<QPushButton *>(QStringLiteral("ImageUIPlugin_ImageAddButton"));
    m_pDeleteButton = m_pContent->findChild<QPushButton *>(QStringLiteral("CalendarUIPlugin_ButtonCalendarDelete"));
    m_pRefreshButton = m_pContent->findChild<QPushButton *>(QStringLiteral("CalendarUIPlugin_ButtonCalendarRefresh"));
    m_pPendingButton = m_pContent->findChild<QPushButton *>(QStringLiteral("CalendarUIPlugin_ButtonPending"));
    m_pDoneButton = m_pContent->findChild<QPushButton *>(QStringLiteral("CalendarUIPlugin_ButtonDone"));
    m_pAllButton = m_pContent->findChild<QPushButton *>(QStringLiteral("CalendarUIPlugin_ButtonAll"));
    m_pChosenTypeButton = m_pAllButton;
    for (QPushButton *pButton : {m_pAllButton, m_pPendingButton, m_pDoneButton}) {
        if (pButton) {
            connect(pButton, &QPushButton::clicked, this, [this, pButton] { m_pChosenTypeButton = pButton; });
        }
    }
}

void CalendarUIPlugin::setWidgetProperty()
{
    if (!m_pGrayFrame || !m_pContent || !m_pMainLayout) {
        CAL_LOG_ARG_NULL();
        return;
    }
    m_pMainLayout->setSpacing(8);
    // Search and sort stay off until records are loaded.
    m_pContent->SetListSearchSortEnabled(false, false);
    m_pGrayFrame->hide();
}

void CalendarUIPlugin::initConnectSignalSlot()
{
    CAL_LOG_SCOPE();
    if (!m_pLogic || !m_pContent) {
        CAL_LOG_ARG_NULL();
        return;
    }
    if (m_bCallbacksRegistered) {
        return;
    }
    connect(m_pContent, &CCalendarUIContent::ShowParentProgress, this, &CalendarUIPlugin::ShowProgress);
    connect(m_pContent, &CCalendarUIContent::SetParentPos, this, &CalendarUIPlugin::SetProgressPosition);
    initUndo();
    // Events from the SDK's thread arrive queued: the service lives in this thread.
    connect(m_pLogic, &CCalendarUILogic::signalDeviceConnected, this, &CalendarUIPlugin::onDeviceConnected);
    connect(m_pContent, &CCalendarUIContent::signalsSelectCount, this, &CalendarUIPlugin::slotSelectCount);
    m_pLogic->RegisterCallbacks();
    m_bCallbacksRegistered = true;
}

void CalendarUIPlugin::initUndo()
{
    if (!m_pUndo) {
        m_pUndo = new CCalendarUIUndo(CCalendarUIList::GetInstace(), CalendarListModel::GetInstance(),
                                      [this] { return statusBar(); }, this);
    }
    connect(m_pUndo, &CCalendarUIUndo::ShowProgress, this, &CalendarUIPlugin::ShowProgress);
    connect(m_pUndo, &CCalendarUIUndo::SetProgressPossion, this, &CalendarUIPlugin::SetProgressPosition);
    if (auto *pDetail = m_pContent->findChild<CCalendarUIDetailDlg *>())
        connect(pDetail, &CCalendarUIDetailDlg::signRecordSaved, m_pUndo, &CCalendarUIUndo::onRecordSaved);
    if (m_pMainFrame) {
        // While the page has the focus; an edit field keeps its own undo.
        auto *pUndoKey = new QShortcut(QKeySequence::Undo, m_pMainFrame);
        pUndoKey->setObjectName(QStringLiteral("CalendarUIPlugin_ShortcutUndo"));
        pUndoKey->setContext(Qt::WidgetWithChildrenShortcut);
        connect(pUndoKey, &QShortcut::activated, m_pUndo, &CCalendarUIUndo::Undo);
    }
}

void CalendarUIPlugin::forgetPage()
{
    m_pMainFrame = nullptr;
    m_pContent = nullptr;
    m_pMainLayout = nullptr;
    m_pGrayFrame = nullptr;
    m_pAddButton = nullptr;
    m_pDeleteButton = nullptr;
    m_pRefreshButton = nullptr;
    m_pPendingButton = nullptr;
    m_pDoneButton = nullptr;
    m_pAllButton = nullptr;
    m_pChosenTypeButton = nullptr;
}

// ---- progress ----

IStatusBarUI *CalendarUIPlugin::statusBar() const
{
    return m_pStatusBarObject ? m_pStatusBar : nullptr;
}

void CalendarUIPlugin::unlockAppWindow()
{
    if (m_bWindowLocked && m_pGrayMeditor) {
        m_pGrayMeditor->slotUnLockAppWindow(nullptr);
    }
    m_bWindowLocked = false;
}

void CalendarUIPlugin::ShowProgress(int iMin, int iMax, QString progressText)
{
    CAL_LOG_SCOPE();
    IStatusBarUI *pStatusBar = statusBar();
    if (!pStatusBar || !m_pGrayMeditor || !m_pContent) {
        CAL_LOG_ARG_NULL();
        return;
    }
    m_nProgressTotal = iMax;
    m_nProgressSucceeded = 0;
    dropPendingProgress(); // an earlier progress's, not this one's
    // A progress that starts over keeps the one lock it holds.
    if (!m_bWindowLocked) {
        m_pGrayMeditor->slotLockAppWindow(nullptr);
        m_bWindowLocked = true;
    }
    m_pContent->SetCalendarKeyEnabled(false);
    CCalendarUIUndo::MessageReplaced();
    pStatusBar->ShowProgressBar(iMin, iMax, progressText, iMax > 1, &cancelRunningOperation, 0);
}

void CalendarUIPlugin::SetProgressPosition(int delPossion, bool delResult, QString name, bool finished)
{
    IStatusBarUI *pStatusBar = statusBar();
    if (!pStatusBar || !m_pGrayMeditor) {
        CAL_LOG_ARG_NULL();
        return;
    }
    if (delResult) {
        ++m_nProgressSucceeded;
    }
    if (!finished) {
        if (delPossion != -1) {
            m_nPendingPosition = delPossion;
        }
        m_strPendingText = name;
        m_bProgressPending = true;
        if (!std::exchange(m_bProgressFlushPosted, true)) {
            QMetaObject::invokeMethod(this, &CalendarUIPlugin::flushProgressPosition, Qt::QueuedConnection);
        }
        return;
    }
    // The end supersedes what waits; nothing reaches the bar after its close.
    dropPendingProgress();
    if (delPossion != -1) {
        pStatusBar->SetProgressValue(delPossion);
    }
    pStatusBar->SetProgressText(name);
    if (!m_pMainFrame || !m_pContent) {
        CAL_LOG_ARG_NULL();
        return;
    }
    // Every run of the worker ends with a finishing report, also when no
    // progress was started: only a lock this page holds is given back.
    unlockAppWindow();
    m_pContent->SetCalendarKeyEnabled(true);
    pStatusBar->CloseProgressBar(0, 1, QString(), QString(), 0);
    if (m_nProgressTotal != 0 && m_nProgressTotal != m_nProgressSucceeded) {
        m_nProgressTotal = 0;
        m_nProgressSucceeded = 0;
    }
}

void CalendarUIPlugin::flushProgressPosition()
{
    m_bProgressFlushPosted = false;
    IStatusBarUI *pStatusBar = statusBar();
    const bool pending = m_bProgressPending;
    const int position = m_nPendingPosition;
    const QString text = m_strPendingText;
    dropPendingProgress();
    if (!pending || !pStatusBar) {
        return;
    }
    if (position != -1) {
        pStatusBar->SetProgressValue(position);
    }
    pStatusBar->SetProgressText(text);
}

void CalendarUIPlugin::dropPendingProgress()
{
    m_bProgressPending = false;
    m_nPendingPosition = -1;
    m_strPendingText.clear();
}

void CalendarUIPlugin::slotSelectCount(int nCount)
{
    m_nSelectCount = nCount;
    qCDebug(lcCalendarUI) << "CalendarUIPlugin::slotSelectCount "
                          << "m_nSelectCount: " << m_nSelectCount;
    if (m_pDeleteButton) {
        m_pDeleteButton->setEnabled(nCount > 0 && m_bConnected);
    }
}

// ---- device connection ----

void CalendarUIPlugin::onDeviceConnected(bool bConnected)
{
    CAL_LOG_SCOPE();
    if (!m_pContent || !m_pMainFrame) {
        CAL_LOG_ARG_NULL();
        return;
    }
    m_bConnected = bConnected;
    m_pContent->SetDeviceAvaible(bConnected);
    if (m_pMainFrame->isVisible()) {
        m_pContent->UpdateCalendarInfo(bConnected);
        m_bShown = true;
    } else {
        // The next ShowWindow brings the page up to date.
        m_bShown = false;
    }

    if (!bConnected) {
        CCalendarUIThread::StopRuningOperation();
        if (m_bHadDevice) {
            m_pListModel = CalendarListModel::GetInstance();
            if (m_pListModel) {
                m_pListModel->ClearAllCalendar();
            }
            m_bHadDevice = false;
        }
    } else {
        m_bHadDevice = true;
    }

    if (m_pDeleteButton) {
        m_pDeleteButton->setEnabled(m_nSelectCount >= 1 && bConnected);
    }
    for (QPushButton *pButton : {m_pAddButton, m_pRefreshButton, m_pPendingButton, m_pDoneButton, m_pAllButton}) {
        if (pButton) {
            pButton->setEnabled(bConnected);
        }
    }
    if (m_pAllButton) {
        m_pAllButton->setDown(false);
    }
    // Connected, the button of the record type in force shows pressed: All
    // unless Pending or Done was chosen.
    if (bConnected && m_pChosenTypeButton) {
        m_pChosenTypeButton->setDown(true);
    }
}
