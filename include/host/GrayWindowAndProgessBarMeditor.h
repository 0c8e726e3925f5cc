#pragma once

#include "CoreGlobal.h"

#include <QObject>
#include <QPointer>
#include <QRect>

class QWidget;

// Greys the host's main window while a long operation runs. Locks nest.
class CORE_EXPORT GrayWindowAndProgessBarMeditor : public QObject
{
    Q_OBJECT
public:
    static GrayWindowAndProgessBarMeditor *GetInstace();
    void SetAppWindow(QWidget *window);
    int LockDepth() const { return m_lockDepth; }

public slots:
    void slotLockAppWindow(QRect *rect);
    void slotUnLockAppWindow(QRect *rect);

signals:
    void lockChanged(bool locked);

private:
    GrayWindowAndProgessBarMeditor() = default;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_shade;
    int m_lockDepth = 0;
};
