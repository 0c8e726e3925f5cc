#pragma once

#include "CoreGlobal.h"

#include <QObject>
#include <QPointer>
#include <QRect>

class QWidget;

// Greys the host's main window while a long operation runs. Locks nest: the
// window is restored when every lock has been undone; an unlock without a lock
// is ignored. While locked, a translucent child covers the window and takes the
// mouse; give the area to lock (a status bar with a cancel button outside it
// stays usable). Keyboard input is left to the page. Lives on the GUI thread;
// calls from another thread are queued to it.
class CORE_EXPORT GrayWindowAndProgessBarMeditor : public QObject
{
    Q_OBJECT
public:
    static GrayWindowAndProgessBarMeditor *GetInstace();
    void SetAppWindow(QWidget *window); // host side; a lock in force moves to the new window
    int LockDepth() const { return m_lockDepth; }
    bool IsLocked() const { return m_lockDepth > 0; }

public slots:
    // rect is not used: the whole window is greyed (callers pass null).
    void slotLockAppWindow(QRect *rect);
    void slotUnLockAppWindow(QRect *rect);

signals:
    void lockChanged(bool locked); // on the first lock and on the last unlock

private:
    GrayWindowAndProgessBarMeditor() = default;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_shade;
    int m_lockDepth = 0;
};
