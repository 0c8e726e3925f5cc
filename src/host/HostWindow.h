#pragma once

#include "PluginContainer.h"

#include <QMainWindow>
#include <QString>

class PhoneSession;
class PluginHost;
class StatusBarMgrPlugin;
class QAction;
class QActionGroup;
class QLabel;
class QMenu;

// The phone manager's main window: menus, the page area that the calendar
// page fills, and the status bar with the progress display the page drives.
// Constructing it sets up the services the page finds through the host
// library: the plug-in container with "StatusBarMgrPlugin" and the area that
// the grey-out covers (the page area).
class HostWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit HostWindow(PhoneSession *phone, QWidget *parent = nullptr);
    ~HostWindow() override;

    // Loads the page from pluginPath and shows it; on failure the page area
    // says why. False when the page is not there.
    bool startPage(const QString &pluginPath);
    // Switches the whole application's language and tells the page.
    void setLanguage(const QString &code);
    // Ends the page (OnDestroy); nothing reaches it afterwards.
    void shutdown();

    PluginContainer *pluginContainer() { return &m_container; }
    StatusBarMgrPlugin *statusBarPlugin() const { return m_statusBarPlugin; }
    PluginHost *pluginHost() const { return m_pluginHost; }
    QWidget *pageArea() const { return m_pageArea; }
    // Null while the page loaded fine.
    QLabel *pageMessage() const { return m_pageMessage; }
    QString currentLanguage() const { return m_language; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void retranslate();
    void updatePhoneStatus();
    void showPageMessage(const QString &detail);
    void onReseed();
    void updatePageMinimum();

    PluginContainer m_container;
    PhoneSession *m_phone = nullptr;
    PluginHost *m_pluginHost = nullptr;
    StatusBarMgrPlugin *m_statusBarPlugin = nullptr;
    QWidget *m_pageArea = nullptr;
    QLabel *m_pageMessage = nullptr;
    QString m_pageError;
    QLabel *m_phoneStatus = nullptr;
    QMenu *m_phoneMenu = nullptr;
    QMenu *m_languageMenu = nullptr;
    QAction *m_plugInAction = nullptr;
    QAction *m_pullOutAction = nullptr;
    QAction *m_reseedAction = nullptr;
    QAction *m_quitAction = nullptr;
    QActionGroup *m_languageGroup = nullptr;
    QString m_language = QStringLiteral("en");
    bool m_pageLocked = false;
    int m_reseedCount = 60; // the last count chosen for a reseed
    bool m_shutDown = false;
};
