/*
 * Loads a page plug-in from a library file and passes the host's calls on to it. load takes two
 * interfaces from one plug-in object: the page interface, which is required, and the notification
 * interface, which may be missing. The calls that follow check these pointers and the flags for
 * started, shown and destroyed, and do nothing when their turn has not come or has passed.
 * Failures that carry a reason go through fail, which keeps the text for errorString.
 */
#include "PluginHost.h"

#include "HostLog.h"
#include "HostPaths.h"
#include "PluginInterfaces.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonObject>
#include <QLibrary>
#include <QWidget>

PluginHost::PluginHost(QObject *parent) : QObject(parent) {}

PluginHost::~PluginHost()
{
    // The page object belongs to the plug-in library, which stays loaded for
    // the life of the process; the host only ends the page.
    destroyPage();
}

QString PluginHost::defaultPluginPath()
{
    return HostPaths::pluginFile();
}

bool PluginHost::fail(const QString &reason)
{
    m_error = reason;
    qCWarning(lcHost).noquote() << "calendar page not available:" << reason;
    return false;
}

bool PluginHost::load(const QString &path)
{
    if (m_ui)
        return true;
    const QFileInfo info(path);
    if (!info.exists())
        return fail(QStringLiteral("the plug-in library %1 does not exist").arg(path));
    if (!info.isFile() || !info.isReadable())
        return fail(QStringLiteral("the plug-in library %1 cannot be read").arg(path));

    m_loader.setFileName(info.absoluteFilePath());
    // Qt reads the metadata without loading the library, so a file that is no plug-in is refused
    // before its code runs.
    if (m_loader.metaData().isEmpty())
        return fail(QStringLiteral("%1 is not a Qt plug-in: %2").arg(path, m_loader.errorString()));
    if (!m_loader.load())
        return fail(QStringLiteral("%1 could not be loaded: %2").arg(path, m_loader.errorString()));

    // The Qt 4 style verification text, when the library carries one, only goes to the log.
    using VerificationFn = const char *(*)();
    if (auto verification = reinterpret_cast<VerificationFn>(
            QLibrary::resolve(info.absoluteFilePath(), "qt_plugin_query_verification_data"))) {
        qCDebug(lcHost).noquote() << "plug-in verification data:" << QString::fromLatin1(verification());
    }

    m_instance = m_loader.instance();
    if (!m_instance)
        return fail(QStringLiteral("%1 gave no plug-in object: %2").arg(path, m_loader.errorString()));
    auto *ui = qobject_cast<IUIPlugin *>(m_instance.data());
    if (!ui)
        return fail(QStringLiteral("%1 is no page plug-in (no %2 interface)").arg(path, QStringLiteral(IUIPlugin_iid)));
    // Set only once the required checks have passed: after a failed load isLoaded is still false
    // and load can be tried again.
    m_ui = ui;
    m_notify = qobject_cast<INotify *>(m_instance.data());
    if (!m_notify)
        qCWarning(lcHost) << "the page plug-in takes no notifications; language changes will not reach it";
    qCInfo(lcHost).noquote() << "loaded page plug-in" << m_ui->GetPluginName() << "from" << path;
    m_error.clear();
    return true;
}

bool PluginHost::showPage(QWidget *area)
{
    // m_instance turns null by itself if the plug-in object is deleted, while m_ui would keep its
    // old address; hence both are tested.
    if (!m_ui || m_destroyed || !m_instance || !area)
        return false;
    if (!m_initialized) {
        // Set before the call: Init runs at most once, and destroyPage sends OnDestroy even after
        // an Init that failed.
        m_initialized = true;
        if (!m_ui->Init())
            return fail(QStringLiteral("the page did not start (Init failed)"));
    }
    // ShowWindow takes the rectangle inclusive of its right and bottom edge.
    if (!m_ui->ShowWindow(area, area->rect()))
        return fail(QStringLiteral("the page could not be shown"));
    m_shown = true;
    return true;
}

void PluginHost::fitPage(const QRect &rect)
{
    if (m_ui && m_shown && !m_destroyed && m_instance)
        m_ui->FitSize(rect);
}

void PluginHost::notifyLanguageChanged()
{
    if (m_notify && m_initialized && !m_destroyed && m_instance)
        m_notify->Notify(NOTIFY_LANGUAGE_CHANGED);
}

void PluginHost::destroyPage()
{
    if (m_destroyed || !m_initialized || !m_ui || !m_instance)
        return;
    // The flags change first, so that a call made from within OnDestroy stops at the checks.
    m_destroyed = true;
    m_shown = false;
    m_ui->OnDestroy();
}
