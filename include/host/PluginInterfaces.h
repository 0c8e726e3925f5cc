/*
 * Declares the abstract classes through which the host and its plug-ins call each other, and
 * registers four of them with Qt, so that qobject_cast can find them on a plain QObject by their
 * id strings. A user-interface plug-in implements the base and the destroy operations through one
 * class; IDestroyEvent has no id of its own and is reached through that class.
 */
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QtPlugin>

class QWidget;

// The host's plug-in interfaces. The order of the virtual operations is the
// host's calling convention and must not change.

class IBaseInterface
{
public:
    virtual ~IBaseInterface() = default;
    virtual void BaseReserved1() = 0;
    virtual int BaseReserved2() = 0;
};

class IDestroyEvent
{
public:
    virtual ~IDestroyEvent() = default;
    virtual void OnDestroy() = 0;
};

class IUIPlugin : public IBaseInterface, public IDestroyEvent
{
public:
    ~IUIPlugin() override = default;
    virtual bool Init() = 0;
    virtual int UiReserved1() = 0;
    virtual QString UiReservedText() = 0;
    virtual int UiReserved2() = 0;
    virtual QString GetPluginName() = 0;
    virtual int UiReserved3() = 0;
    virtual bool ShowWindow(QWidget *parent, const QRect &rect) = 0;
    virtual int UiReserved4() = 0;
    virtual void Hide() = 0;
    virtual void FitSize(const QRect &rect) = 0;
    virtual int UiReserved5() = 0;
    virtual bool CheckText(const QString &text) = 0;
    virtual QWidget *GetMainWidget() = 0;
    // The operations with bodies may be left out by a plug-in, yet each keeps its place in the
    // virtual table; dropping one would shift MoveWindow and ResetShowState.
    virtual void UiReserved6() {}
    virtual int UiReserved7() { return 0; }
    virtual void UiReserved8() {}
    virtual void UiReserved9() {}
    virtual void UiReserved10() {}
    virtual void UiReserved11() {}
    virtual void UiReserved12() {}
    virtual bool MoveWindow(QWidget *parent, const QPoint &pos) = 0;
    virtual void ResetShowState() {}
};

class ICalendarUIPlugin
{
public:
    virtual ~ICalendarUIPlugin() = default;
};

class INotify
{
public:
    virtual ~INotify() = default;
    virtual int Notify(int event) = 0;
};

// qobject_cast compares this text, not the class name, so host and plug-ins must be built with the
// same string.
#define IBaseInterface_iid "com.zephol.copperlantern.plugin.IBasePlugin"
#define IUIPlugin_iid "com.zephol.copperlantern.plugin.IUIPlugin"
#define ICalendarUIPlugin_iid "com.zephol.copperlantern.plugin.ICalendarUIPlugin"
#define INotify_iid "com.zephol.copperlantern.plugin.INotify"

Q_DECLARE_INTERFACE(IBaseInterface, IBaseInterface_iid)
Q_DECLARE_INTERFACE(IUIPlugin, IUIPlugin_iid)
Q_DECLARE_INTERFACE(ICalendarUIPlugin, ICalendarUIPlugin_iid)
Q_DECLARE_INTERFACE(INotify, INotify_iid)

// Host notification: the interface language changed.
constexpr int NOTIFY_LANGUAGE_CHANGED = 1024;
