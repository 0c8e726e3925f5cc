#pragma once

#include <QObject>
#include <QString>

// The simulated phone the host works with: its store file, the sample a new
// store gets, and the cable (plugged in or pulled out).
class PhoneSession : public QObject
{
    Q_OBJECT
public:
    static constexpr unsigned kSampleSeed = 20100615u;

    explicit PhoneSession(QObject *parent = nullptr);
    ~PhoneSession() override;

    // phone.sqlite in the user's data directory (QStandardPaths::AppDataLocation).
    static QString defaultStorePath();

    // Opens (or creates) the store; a store that did not exist yet, or a
    // throw-away ":memory:" one, is filled with seedCount sample entries.
    // The phone starts pulled out.
    bool open(const QString &storePath, int seedCount, QString &error);
    void close();

    // Plugs the phone in or pulls it out. Returns once the phone's event has
    // reached the registered callbacks, so that a queued reaction is already
    // waiting in the event loop.
    void setConnected(bool connected);

    // Empties the store and fills it with the sample again; the phone is
    // pulled out meanwhile and plugged in again if it was.
    bool reseed(int seedCount, QString &error);

    bool isOpen() const { return m_open; }
    bool isConnected() const { return m_connected; }
    bool wasSeeded() const { return m_seeded; }
    QString storePath() const { return m_storePath; }
    int recordCount() const;

signals:
    void connectionChanged(bool connected);
    void storeReset();

private:
    bool openStore(QString &error);
    bool seed(int seedCount, QString &error);

    QString m_storePath;
    bool m_open = false;
    bool m_connected = false;
    bool m_seeded = false;
};
