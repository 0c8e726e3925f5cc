/*
 * Owns the simulated phone's store for the host: opens it, fills a new one with samples, plugs the
 * phone in and out, and replaces the store on request. m_open guards the calls that need a store,
 * and m_connected mirrors the last state set, so that connectionChanged goes out on real changes
 * only. Both open() and reseed() build on openStore() and seed(), in that order.
 */
#include "PhoneSession.h"

#include "HostLog.h"
#include "SimulatedPhone.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
bool isMemoryStore(const QString &path)
{
    // SQLite's name for a database without a file; the path checks and file removals are skipped
    // for it.
    return path == QLatin1String(":memory:");
}
} // namespace

PhoneSession::PhoneSession(QObject *parent) : QObject(parent) {}

PhoneSession::~PhoneSession()
{
    close();
}

QString PhoneSession::defaultStorePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/phone.sqlite");
}

bool PhoneSession::openStore(QString &error)
{
    if (!isMemoryStore(m_storePath)) {
        const QFileInfo info(m_storePath);
        if (info.exists() && !info.isFile()) {
            error = QStringLiteral("the phone's store %1 is not a file").arg(m_storePath);
            return false;
        }
        // mkpath() also succeeds when the directory is already there.
        if (!QDir().mkpath(info.absolutePath())) {
            error = QStringLiteral("cannot create the directory %1 for the phone's store").arg(info.absolutePath());
            return false;
        }
    }
    const int result = SimPhone_Open(QFile::encodeName(m_storePath).constData());
    if (result != 0) {
        error = QStringLiteral("cannot open the phone's store %1 (result %2)").arg(m_storePath).arg(result);
        return false;
    }
    m_open = true;
    return true;
}

bool PhoneSession::seed(int seedCount, QString &error)
{
    // A count of 0 is a valid wish for an empty store, and m_seeded then stays false.
    if (seedCount <= 0)
        return true;
    const int result = SimPhone_SeedSample(seedCount, kSampleSeed);
    if (result != 0) {
        error = QStringLiteral("cannot fill the phone's store with sample entries (result %1)").arg(result);
        return false;
    }
    m_seeded = true;
    qCInfo(lcHost).noquote() << "filled the phone with" << seedCount << "sample entries";
    return true;
}

bool PhoneSession::open(const QString &storePath, int seedCount, QString &error)
{
    close();
    m_storePath = storePath.isEmpty() ? defaultStorePath() : storePath;
    m_seeded = false;
    // Only a store that is new gets the sample; what the user changed stays.
    const bool isNew = isMemoryStore(m_storePath) || !QFileInfo::exists(m_storePath);
    if (!openStore(error))
        return false;
    if (isNew && !seed(seedCount, error)) {
        // Closed first, so that the file is no longer in use when it is removed.
        close();
        if (!isMemoryStore(m_storePath))
            QFile::remove(m_storePath); // no half-filled store left to be taken for the user's
        return false;
    }
    qCInfo(lcHost).noquote() << "phone store" << m_storePath << "holds" << recordCount() << "entries";
    return true;
}

void PhoneSession::close()
{
    if (!m_open)
        return;
    // Has to come while m_open is still true, since setConnected() ignores a closed store.
    if (m_connected)
        setConnected(false);
    SimPhone_Close();
    m_open = false;
}

void PhoneSession::setConnected(bool connected)
{
    if (!m_open)
        return;
    SimPhone_SetConnected(connected ? 1 : 0);
    // Waits for the phone's events before telling listeners, so they hear of the change after the
    // phone's own callbacks have been delivered.
    SimPhone_WaitEventsDelivered();
    if (m_connected != connected) {
        m_connected = connected;
        emit connectionChanged(connected);
    }
}

bool PhoneSession::reseed(int seedCount, QString &error)
{
    if (!m_open) {
        error = QStringLiteral("no phone store is open");
        return false;
    }
    // Noted now because setConnected(false) clears m_connected.
    const bool wasConnected = m_connected;
    setConnected(false);
    // Let the page take the phone's going away (its reading stops) before
    // the store goes.
    QCoreApplication::sendPostedEvents();
    SimPhone_Close();
    m_open = false;
    if (!isMemoryStore(m_storePath)) {
        // The empty suffix is the store itself, the others are SQLite's side files; a journal left
        // behind could be applied to the new store.
        for (const QString &suffix :
             {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
            const QString file = m_storePath + suffix;
            if (QFileInfo::exists(file) && !QFile::remove(file)) {
                error = QStringLiteral("cannot remove the old store %1").arg(file);
                QString reopenError; // keep working with the old entries
                if (openStore(reopenError) && wasConnected)
                    setConnected(true);
                return false;
            }
        }
    }
    if (!openStore(error) || !seed(seedCount, error))
        return false;
    // Sent before the phone is plugged in again, so listeners learn of the new store ahead of the
    // connection.
    emit storeReset();
    if (wasConnected)
        setConnected(true);
    return true;
}

int PhoneSession::recordCount() const
{
    // -1 tells a closed store from an empty one, which gives 0.
    return m_open ? SimPhone_RecordCount() : -1;
}
