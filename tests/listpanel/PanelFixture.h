#pragma once

// The list panel on a page of its own, over the real worker and a simulated
// phone; message boxes are answered by the host library's responder.

#include "CalendarListFilterSoftModel.h"
#include "CalendarListModel.h"
#include "CalendarListView.h"
#include "CalendarUIList.h"
#include "CalendarUILogic.h"
#include "CalendarUIThread.h"
#include "SearchLineEdit.h"

#include "Change.h"
#include "CommonUtils.h"
#include "PluginText.h"
#include "SimulatedPhone.h"

#include <QDateTime>
#include <QMessageBox>
#include <QSet>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>

// A stored date-time text, days away from now (UTC).
inline QString endText(int days)
{
    return QDateTime::currentDateTimeUtc().addDays(days).toString(QStringLiteral("yyyyMMdd'T'hhmmss'Z'"));
}

struct Entry
{
    QString title;
    QString location;
    int endDays = 1; // > 0 pending, < 0 done
    QString account;
};

// Counts a signal that another thread emits, on the GUI thread (a QSignalSpy
// would record it on the emitting thread).
class QueuedCounter : public QObject
{
public:
    template <typename Sender, typename Signal> QueuedCounter(Sender *sender, Signal signal)
    {
        connect(
            sender, signal, this, [this] { ++count; }, Qt::QueuedConnection);
    }
    bool wait(int timeoutMs = 20000)
    {
        const int seen = count;
        return QTest::qWaitFor([this, seen] { return count > seen; }, timeoutMs);
    }
    int count = 0;
};

class PanelFixture
{
public:
    CCalendarUIList *panel = nullptr;
    CalendarListModel *model = nullptr;
    CalendarListFilterSoftModel *proxy = nullptr;
    CalendarListView *view = nullptr;
    SearchLineEdit *search = nullptr;
    QWidget *page = nullptr; // stands in for the content panel
    QWidget *bar = nullptr;  // the content panel's button bar

    QList<MessageRequest> requests; // modal boxes asked for
    int answer = QMessageBox::Ok;
    std::function<void(const MessageRequest &)> onMessage;

    bool setUp()
    {
        requests.clear();
        answer = QMessageBox::Ok;
        onMessage = nullptr;
        if (SimPhone_Open(":memory:") != 0)
            return false;
        SimPhone_ClearFaults();
        SimPhone_SetLatencyMicros(0);
        SimPhone_SetConnected(1);
        SimPhone_WaitEventsDelivered();
        CommonUtils::SetMessageResponder([this](const MessageRequest &request) {
            requests.append(request);
            if (onMessage)
                onMessage(request);
            return answer;
        });
        model = CalendarListModel::GetInstance();
        model->ClearAllCalendar();

        page = new QWidget;
        auto *layout = new QVBoxLayout(page);
        search = new SearchLineEdit(page);
        layout->addWidget(search);
        panel = CCalendarUIList::GetInstace();
        layout->addWidget(panel);
        bar = new QWidget(page);
        bar->setFixedHeight(20);
        panel->SetSearchLineEdit(search);
        panel->SetTopWidget(bar);
        panel->SetCalendarListDeviceAvaible(true);
        view = panel->GetListView();
        proxy = panel->GetSortFilterModel();
        page->resize(420, 640);
        page->show();
        return view && proxy;
    }

    // Waits for the worker, then checks that nothing of the phone was left open.
    bool tearDown()
    {
        bool ok = true;
        if (panel)
            ok = waitIdle();
        SimPhone_SetLatencyMicros(0);
        SimPhone_ClearFaults();
        delete page; // and the panel with it, which releases the worker
        page = nullptr;
        panel = nullptr;
        CommonUtils::SetMessageResponder(nullptr);
        ok = ok && SimPhone_OpenHandles() == 0 && SimPhone_TransactionDepth() == 0;
        SimPhone_Close();
        return ok;
    }

    bool waitIdle(int timeoutMs = 60000)
    {
        return QTest::qWaitFor([this] { return !panel->IsWorkerBusy(); }, timeoutMs);
    }

    static int add(const Entry &e)
    {
        int id = 0;
        if (SimPhone_CreateRecord(&id) != 0)
            return -1;
        auto put = [id](const char *field, const QString &value) {
            SimPhone_AddFieldValues(id, field, 0, 0, u"", reinterpret_cast<const KOVA_WCHAR *>(value.utf16()));
        };
        put("title", e.title);
        if (!e.location.isEmpty())
            put("location", e.location);
        put("starttime", endText(e.endDays - 1));
        put("endtime", endText(e.endDays));
        if (!e.account.isEmpty())
            put("x_account", e.account);
        return id;
    }

    // Entries "Entry 1" .. "Entry n", ending 1 .. n days from now, added in
    // reverse so that the phone's order is not the list's.
    static QList<int> addNumbered(int n, int firstDay = 1)
    {
        QList<int> ids;
        for (int i = n; i >= 1; --i)
            ids.prepend(add({QStringLiteral("Entry %1").arg(i), QString(), firstDay + i - 1, QString()}));
        return ids;
    }

    bool load()
    {
        panel->UpdateList(true);
        return waitIdle();
    }

    QList<int> shownIids() const
    {
        QList<int> ids;
        for (int r = 0; r < proxy->rowCount(); ++r)
            ids.append(proxy->index(r, 0).data(RecordIIDRole).toInt());
        return ids;
    }

    QStringList shownTitles() const
    {
        QStringList titles;
        for (int r = 0; r < proxy->rowCount(); ++r)
            titles.append(proxy->index(r, 0).data(TitleRole).toString());
        return titles;
    }

    bool shownInOrder() const
    {
        for (int r = 1; r < proxy->rowCount(); ++r) {
            const QString a = proxy->index(r - 1, 0).data(TimeTextRole).toString().remove(QLatin1Char(' '));
            const QString b = proxy->index(r, 0).data(TimeTextRole).toString().remove(QLatin1Char(' '));
            if (QString::localeAwareCompare(a, b) > 0)
                return false;
        }
        return true;
    }

    QList<int> modelIids() const
    {
        QList<int> ids;
        for (int r = 0; r < model->rowCount(); ++r)
            ids.append(model->index(r, 0).data(RecordIIDRole).toInt());
        return ids;
    }

    // What the phone holds, read directly through the data service.
    static QSet<int> phoneIids()
    {
        QList<CalendarRecord> records;
        CCalendarUILogic::Instance()->GetRecordInGroup(records, 0, 0);
        QSet<int> ids;
        for (const CalendarRecord &r : records)
            ids.insert(r.iid);
        return ids;
    }

    void select(const QList<int> &proxyRows)
    {
        view->selectionModel()->clearSelection();
        for (int r : proxyRows)
            view->selectionModel()->select(proxy->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    QList<int> selectedIids() const
    {
        QStringList titles;
        QList<int> ids;
        view->GetSelectedCalendarIID(&titles, &ids);
        return ids;
    }

    int currentIid() const
    {
        CalendarRecord record;
        panel->GetSelectedCalenarContentDetail(&record);
        return record.iid;
    }
};
