#pragma once

// A host for the page tests: loads the built plug-in with QPluginLoader, gives
// it a plug-in container with a recording status bar, answers message boxes,
// and offers the page's widgets by their object names. The phone is the
// simulated one, seeded and read back through its own interfaces.

#include "IStatusBarUI.h"
#include "PluginContainer.h"
#include "PluginInterfaces.h"

#include "CommonUtils.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QObject>
#include <QPluginLoader>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QString>
#include <QStringList>
#include <QTreeView>
#include <QWidget>

#include <functional>
#include <memory>

class FakeStatusBar : public QObject, public IStatusBarUI
{
    Q_OBJECT
    Q_INTERFACES(IStatusBarUI)
public:
    struct Call
    {
        QString op; // "show", "value", "text", "close"
        int a = 0;
        int b = 0;
        QString text;
        bool flag = false;
        int reserved = 0;
    };

    void ShowProgressBar(int min, int max, QString text, bool counted, int (*cancel)(), int reserved) override;
    void SetProgressValue(int position) override;
    void CloseProgressBar(int reserved1, int reserved2, QString text1, QString text2, int reserved3) override;
    void SetProgressText(QString text) override;

    QList<Call> of(const QString &op) const;

    QList<Call> calls;
    int (*cancel)() = nullptr;
    // Runs inside SetProgressValue, as a host's repaint would.
    std::function<void(int)> onValue;
};

struct Entry
{
    QString title;
    QString location;
    QString account;
    QDateTime start; // UTC
    QDateTime end;   // UTC
};

// What the phone holds for one record, read straight through the SDK.
struct StoredEntry
{
    int id = -1;
    QString title;
    QString location;
    QString account;
    QString end;
};

namespace Phone {
// A fresh throw-away phone, not connected.
void open();
void close();
int add(const Entry &entry);
QList<StoredEntry> read();
QStringList titles(); // sorted
// Plug in or pull out and wait until the events have reached the callbacks.
void setConnected(bool connected);
QString stamp(const QDateTime &utc);
} // namespace Phone

class PageHost
{
public:
    explicit PageHost(bool withContainer = true, bool withStatusBar = true);
    ~PageHost();

    bool init();
    bool show();
    void destroy();

    QWidget *frame() const;
    QObject *content() const;
    template <class T> T *find(const QString &name) const { return frame() ? frame()->findChild<T *>(name) : nullptr; }
    QPushButton *button(const char *name) const { return find<QPushButton>(QString::fromLatin1(name)); }
    QTreeView *view() const;
    QAbstractItemModel *rows() const;       // the proxy the list shows
    QAbstractItemModel *sourceRows() const; // the list model behind it
    QLineEdit *searchBox() const;
    QLabel *countLabel() const;
    QStackedWidget *rightPages() const; // page 0 notice, page 1 detail
    QStringList shownTitles() const;    // in the order shown
    // Selects the shown rows with these titles, as a user ctrl-clicking them.
    void selectTitles(const QStringList &titles);

    // Worker runs that ended (each run reports (-1, false, "", true)).
    int runsEnded() const;
    bool waitRunsEnded(int count, int timeoutMs = 20000);
    // Plugs the phone in and waits until the list holds n rows.
    bool connectAndLoad(int n);

    QPluginLoader loader;
    QObject *plugin = nullptr;
    IUIPlugin *ui = nullptr;
    INotify *notify = nullptr;
    QWidget window;
    PluginContainer container;
    FakeStatusBar statusBar;
    QList<MessageRequest> messages;
    std::function<int(const MessageRequest &)> answer;

private:
    std::unique_ptr<QSignalSpy> m_progressSpy;
    bool m_destroyed = false;
};

QString pluginPath();
