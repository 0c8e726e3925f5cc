#pragma once

#include <QString>
#include <QtPlugin>

// Implemented by the host's status-bar plug-in ("StatusBarMgrPlugin").
class IStatusBarUI
{
public:
    virtual ~IStatusBarUI() = default;
    virtual void ShowProgressBar(int min, int max, QString text, bool counted, int (*cancel)(), int reserved) = 0;
    virtual void StatusReserved1() {}
    virtual void StatusReserved2() {}
    virtual void SetProgressValue(int position) = 0;
    virtual void CloseProgressBar(int reserved1, int reserved2, QString text1, QString text2, int reserved3) = 0;
    virtual void SetProgressText(QString text) = 0;

    // Added after the progress calls; a status bar without them shows nothing.
    // A lasting message where the progress display sits, until the next
    // progress or message or ClearStatusMessage. With an action text and an
    // action, a button beside it calls the action.
    virtual void ShowStatusMessage(QString text, QString actionText, int (*action)())
    {
        Q_UNUSED(text)
        Q_UNUSED(actionText)
        Q_UNUSED(action)
    }
    virtual void ClearStatusMessage() {}
};

#define IStatusBarUI_iid "com.zephol.copperlantern.plugin.IStatusBarUI"
Q_DECLARE_INTERFACE(IStatusBarUI, IStatusBarUI_iid)
