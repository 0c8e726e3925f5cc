#pragma once

// The calendar page as a user has it, for the benchmarks: the real host
// window (menus, status bar, grey-out) with the plug-in loaded through the
// plug-in loader, over a throw-away simulated phone, offscreen. Only the
// window's public interface and the widgets' object names are used.

#include "ScenarioHost.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QAbstractItemModel;
class QLineEdit;
class QTreeView;

namespace bench {

// List item roles, as the page's rows answer them.
constexpr int kIidRole = Qt::UserRole + 1;
constexpr int kTitleRole = Qt::UserRole + 2;
constexpr int kTimeTextRole = Qt::UserRole + 7;

class HostFixture
{
public:
    HostFixture();
    ~HostFixture();
    HostFixture(const HostFixture &) = delete;
    HostFixture &operator=(const HostFixture &) = delete;

    // The window up with the page filled from a phone of this many entries.
    bool start(int entries);
    ScenarioHost &host() { return *m_host; }

    // Lays out and paints what changed, now rather than at the window's next
    // update: the list's deferred row layout, then every widget that asked
    // for an update. What the event loop has painted already is not painted
    // again, as a user's window does not paint it twice.
    void paint();
    // The list's viewport painted whether or not anything changed.
    void repaintList();
    // No worker running, no busy message open, the window not greyed.
    static bool pageIdle();
    // Runs the event loop until done() holds; false after timeoutMs.
    static bool waitFor(const std::function<bool()> &done, int timeoutMs);

    QTreeView *view() const;
    QAbstractItemModel *rows() const;
    QLineEdit *searchBox() const;
    int shownCount() const;
    QList<int> shownIds() const;
    // The title the detail panel shows (none while it is hidden).
    QString detailTitle() const;
    // The detail panel shows the first shown row (or the list is empty).
    bool detailShowsFirstRow() const;
    // The shown rows are in the order of their end-time texts.
    bool shownInOrder() const;

    // Pulls the phone out or plugs it in through the host's menu.
    bool plug(bool in);

private:
    std::unique_ptr<ScenarioHost> m_host;
};

// Counts the paints a widget gets while this object lives (it must not outlive the widget).
class PaintCount : public QObject
{
public:
    explicit PaintCount(QWidget *widget);
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int m_count = 0;
};

} // namespace bench
