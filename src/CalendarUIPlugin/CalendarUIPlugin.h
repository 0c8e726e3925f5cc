#pragma once

// The plug-in object that the host loads as its calendar page: it builds the
// page's main frame, reports long operations through the host's status bar and
// window grey-out, and follows the phone's connection.

#include "CalendarGlobal.h"

#include "IStatusBarUI.h"
#include "PluginInterfaces.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>

class CCalendarUIUndo;
class QPushButton;
class QVBoxLayout;
class QWidget;
class CCalendarUIContent;
class CCalendarUILogic;
class CalendarListModel;
class GrayWindowAndProgessBarMeditor;
class PluginContainer;
class TransparenceWidget;

class CALENDARUI_EXPORT CalendarUIPlugin : public QObject, public IUIPlugin, public ICalendarUIPlugin, public INotify
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IUIPlugin_iid FILE "CalendarUIPlugin.json")
    // IBaseInterface is reached through IUIPlugin, its first base.
    Q_INTERFACES(IUIPlugin : IBaseInterface ICalendarUIPlugin INotify)

public:
    explicit CalendarUIPlugin(QObject *parent = nullptr);
    ~CalendarUIPlugin() override;

    // IBaseInterface
    void BaseReserved1() override;
    int BaseReserved2() override;

    // IDestroyEvent
    void OnDestroy() override;

    // IUIPlugin
    bool Init() override;
    int UiReserved1() override;
    QString UiReservedText() override;
    int UiReserved2() override;
    QString GetPluginName() override;
    int UiReserved3() override;
    bool ShowWindow(QWidget *parent, const QRect &rect) override;
    int UiReserved4() override;
    void Hide() override;
    void FitSize(const QRect &rect) override;
    int UiReserved5() override;
    bool CheckText(const QString &text) override;
    QWidget *GetMainWidget() override;
    bool MoveWindow(QWidget *parent, const QPoint &pos) override;
    void ResetShowState() override;

    // INotify
    int Notify(int event) override;

private slots:
    void onDeviceConnected(bool bConnected);
    void ShowProgress(int iMin, int iMax, QString progressText);
    void SetProgressPosition(int delPossion, bool delResult, QString name, bool finished);
    void slotSelectCount(int nCount);

private:
    void initWidget();
    void initObjectName();
    void assembleWidget();
    void setWidgetProperty();
    void initConnectSignalSlot();
    void setLanguage();
    void unlockAppWindow();
    IStatusBarUI *statusBar() const;
    // The latest position and text of an open progress to the status bar.
    void flushProgressPosition();
    void dropPendingProgress();
    void forgetPage();
    // The page's undo: its record, the status bar's offer and Ctrl+Z.
    void initUndo();

    PluginContainer *m_pPluginContainer = nullptr;
    CCalendarUILogic *m_pLogic = nullptr;
    CalendarListModel *m_pListModel = nullptr;
    bool m_bShown = false;
    bool m_bConnected = false;
    int m_nProgressTotal = 0;
    int m_nProgressSucceeded = 0;
    // Reports come once per record, many in one go: the status bar is given
    // the latest of them once the event loop runs again.
    bool m_bProgressPending = false;
    bool m_bProgressFlushPosted = false;
    int m_nPendingPosition = -1;
    QString m_strPendingText;
    int m_nSelectCount = 0;
    bool m_bHadDevice = false;
    IStatusBarUI *m_pStatusBar = nullptr;
    QWidget *m_pMainFrame = nullptr;
    CCalendarUIContent *m_pContent = nullptr;
    QVBoxLayout *m_pMainLayout = nullptr;
    TransparenceWidget *m_pGrayFrame = nullptr;
    GrayWindowAndProgessBarMeditor *m_pGrayMeditor = nullptr;
    QPushButton *m_pAddButton = nullptr;
    QPushButton *m_pDeleteButton = nullptr;
    QPushButton *m_pRefreshButton = nullptr;
    QPushButton *m_pPendingButton = nullptr;
    QPushButton *m_pDoneButton = nullptr;
    QPushButton *m_pAllButton = nullptr;
    // The status bar's object: the host may unload it while the page lives.
    QPointer<QObject> m_pStatusBarObject;
    // The host window is greyed by this page's progress; locks nest in the
    // host, so it is released exactly once.
    bool m_bWindowLocked = false;
    bool m_bCallbacksRegistered = false;
    // The page's last change, to be taken back on request.
    CCalendarUIUndo *m_pUndo = nullptr;
    // The record-type button last chosen: disabling a button releases it, so
    // it is pressed again when the phone comes back.
    QPushButton *m_pChosenTypeButton = nullptr;
};
