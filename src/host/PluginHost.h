#pragma once

#include <QObject>
#include <QPluginLoader>
#include <QPointer>
#include <QRect>
#include <QString>

class IUIPlugin;
class INotify;
class QWidget;

// Loads the calendar page plug-in and makes the host's calls on it, each at
// most in the order the page expects: Init once, then shows, resizes and
// notifications, and OnDestroy once at the end.
class PluginHost : public QObject
{
    Q_OBJECT
public:
    explicit PluginHost(QObject *parent = nullptr);
    ~PluginHost() override;

    // The plug-in beside the program, or in the installed private folder (HostPaths)
    static QString defaultPluginPath();

    // Loads and checks the library; false with errorString() on any failure.
    bool load(const QString &path);
    // Init (first time only) and ShowWindow into area, filling it.
    bool showPage(QWidget *area);
    void fitPage(const QRect &rect);
    // Notify(1024) after the host switched the language.
    void notifyLanguageChanged();
    // OnDestroy, once; no other call reaches the page afterwards.
    void destroyPage();

    bool isLoaded() const { return m_ui != nullptr; }
    bool isShown() const { return m_shown; }
    QString errorString() const { return m_error; }
    IUIPlugin *uiPlugin() const { return m_ui; }
    QObject *pluginObject() const { return m_instance; }

private:
    bool fail(const QString &reason);

    QPluginLoader m_loader;
    QPointer<QObject> m_instance;
    IUIPlugin *m_ui = nullptr;
    INotify *m_notify = nullptr;
    QString m_error;
    bool m_initialized = false;
    bool m_shown = false;
    bool m_destroyed = false;
};
