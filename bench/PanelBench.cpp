/*
 * Runs the list panel on a bare page of its own, without the host window, and times loading,
 * sorting and painting separately. build() has to come first, since the other calls use the model,
 * view and proxy it stores. The model, panel and worker are reached through shared instances, so
 * what one measurement leaves behind is there for the next one; load() therefore waits for the
 * worker and clears the list before it starts. Times are in milliseconds, and load() returns -1 if
 * the result is not what the page should show.
 */
#include "PanelBench.h"

#include "BenchSupport.h"

#include "CalendarListDelegate.h"
#include "CalendarListFilterSoftModel.h"
#include "CalendarListModel.h"
#include "CalendarListView.h"
#include "CalendarUIList.h"
#include "CalendarUIThread.h"
#include "SearchLineEdit.h"

#include "CommonUtils.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QItemSelectionModel>
#include <QVBoxLayout>

#include <atomic>

namespace bench {

namespace {
constexpr int kWaitMs = 10 * 60 * 1000;
}

// The worker must have finished before the page goes, because deleting the page also deletes the
// panel that the worker reports to.
PanelBench::~PanelBench()
{
    if (m_panel)
        waitIdle(kWaitMs);
    delete m_page; // with the panel, which releases the worker
}

bool PanelBench::build()
{
    // The model is a shared instance and may still hold rows from earlier use, so it is emptied
    // before the panel is set up on it.
    m_model = CalendarListModel::GetInstance();
    m_model->ClearAllCalendar();

    // Laid out as the content panel does: search box and button bar above the list.
    m_page = new QWidget;
    auto *layout = new QVBoxLayout(m_page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_search = new SearchLineEdit(m_page);
    layout->addWidget(m_search);
    m_panel = CCalendarUIList::GetInstace();
    layout->addWidget(m_panel);
    auto *bar = new QWidget(m_page);
    bar->setFixedHeight(30);
    m_panel->SetSearchLineEdit(m_search);
    m_panel->SetTopWidget(bar);
    m_panel->SetLanguage();
    m_panel->SetCalendarListDeviceAvaible(true);
    m_panel->SetListKeyEnabled(true);
    m_view = m_panel->GetListView();
    m_proxy = m_panel->GetSortFilterModel();
    // m_page is the context object, so the connection ends with the page. load() uses the count to
    // tell whether a detail change was announced.
    QObject::connect(m_panel, &CCalendarUIList::CalendarDetialChange, m_page, [this] { ++m_announced; });
    m_page->resize(480, 700);
    m_page->show();
    QApplication::processEvents();
    return m_view && m_proxy;
}

bool PanelBench::waitIdle(int timeoutMs)
{
    return waitUntil([this] { return !m_panel->IsWorkerBusy(); }, timeoutMs);
}

void PanelBench::paintPage()
{
    // What the user sees: the deferred layout of the view and a paint.
    m_page->repaint();
    QApplication::processEvents();
}

bool PanelBench::clearList()
{
    // Clearing while the worker runs could let its rows arrive in the emptied list, so a timeout
    // gives up without touching the model.
    if (!waitIdle(kWaitMs))
        return false;
    m_model->ClearAllCalendar();
    paintPage();
    return true;
}

double PanelBench::load(LoadPhases *phases)
{
    if (!clearList())
        return -1.0;
    // The count is reset after clearing, so that an announcement caused by emptying the list is
    // not taken for one from the load.
    m_announced = 0;

    QElapsedTimer timer;
    LoadPhases marks;
    // Atomic because the direct connection below runs its lambda on the worker thread, while this
    // thread reads the value after the run.
    std::atomic<qint64> readEnd{0};
    QList<QMetaObject::Connection> probes;
    if (phases) {
        auto at = [&timer] { return msSince(timer); };
        // Emitted on the worker thread right after the read.
        probes << QObject::connect(
            CCalendarUIThread::GetInstace(), &CCalendarUIThread::addAllRecords, m_page,
            [&] { readEnd.store(timer.nsecsElapsed()); }, Qt::DirectConnection);
        probes << QObject::connect(m_model, &QAbstractItemModel::rowsAboutToBeInserted, m_page,
                                   [&] { marks.rowsBuilt = at(); });
        probes << QObject::connect(m_model, &QAbstractItemModel::rowsInserted, m_page, [&] { marks.rowsIn = at(); });
        probes << QObject::connect(m_panel, &CCalendarUIList::CalendarDetialChange, m_page, [&] {
            if (marks.announced == 0)
                marks.announced = at();
        });
    }

    timer.start();
    m_panel->UpdateList(true);
    const bool idle = waitIdle(kWaitMs);
    // This mark is taken before the page is painted, so the difference to the returned time is the
    // cost of that painting.
    marks.runEnded = msSince(timer);
    if (idle)
        paintPage();
    const double ms = msSince(timer);
    for (const QMetaObject::Connection &probe : std::as_const(probes))
        QObject::disconnect(probe);
    if (!idle)
        return -1.0;
    if (phases) {
        // Nanoseconds become milliseconds here: 2,500,000 gives 2.5.
        marks.readEnd = double(readEnd.load()) / 1.0e6;
        marks.painted = ms;
        *phases = marks;
    }

    // A fast load that shows the wrong thing must not count as a result, so a missing announcement
    // or a wrong order turns it into -1.
    if (m_announced < 1 || !shownInOrder())
        return -1.0;
    CalendarRecord current;
    m_panel->GetSelectedCalenarContentDetail(&current);
    // The detail has to belong to the first shown row. An empty list skips the comparison, since
    // there is no row to read an id from.
    if (m_proxy->rowCount() > 0 && current.iid != m_proxy->index(0, 0).data(RecordIIDRole).toInt())
        return -1.0;
    return ms;
}

void PanelBench::setSearchText(const QString &text)
{
    m_search->setText(text);
}

// Sorts with 1 first, untimed, so that the timed sort with 0 begins from the same arrangement on
// every call. If keys is given, it receives the texts in that starting order, which lets a caller
// sort the same input by other means.
double PanelBench::resort(std::vector<QString> *keys)
{
    m_panel->SortCalendar(1);
    QApplication::processEvents();
    if (keys) {
        keys->clear();
        keys->reserve(m_proxy->rowCount());
        for (int r = 0; r < m_proxy->rowCount(); ++r)
            keys->push_back(m_proxy->index(r, 0).data(TimeTextRole).toString().remove(QLatin1Char(' ')));
    }
    QElapsedTimer timer;
    timer.start();
    m_panel->SortCalendar(0);
    const double ms = msSince(timer);
    QApplication::processEvents();
    return ms;
}

bool PanelBench::shownInOrder() const
{
    QString previous;
    for (int r = 0; r < m_proxy->rowCount(); ++r) {
        const QString key = m_proxy->index(r, 0).data(TimeTextRole).toString().remove(QLatin1Char(' '));
        if (r > 0 && QString::localeAwareCompare(previous, key) > 0)
            return false;
        previous = key;
    }
    return true;
}

// Corrects the page size by the amount the viewport is off. With a page of 480 by 700 and a
// viewport of 460 by 600, a request for 500 by 800 makes the page 520 by 900. Up to three attempts
// are made, because a resize can change how much room the parts around the viewport take.
bool PanelBench::sizeViewport(int width, int height)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QSize have = m_view->viewport()->size();
        if (have == QSize(width, height))
            return true;
        m_page->resize(m_page->size() + QSize(width, height) - have);
        QApplication::processEvents();
    }
    return m_view->viewport()->size() == QSize(width, height);
}

void PanelBench::useDelegate(QAbstractItemDelegate *delegate)
{
    // A null pointer puts the view's own delegate back. The view does not take ownership of a
    // delegate, so the caller must keep its own alive until it has been replaced.
    m_view->setItemDelegate(delegate ? delegate : static_cast<QAbstractItemDelegate *>(m_view->GetDelegate()));
    // The view lays its rows out again after a change of painter; not measured.
    paintViewport();
}

double PanelBench::paintViewport()
{
    QWidget *viewport = m_view->viewport();
    // The image is allocated before the clock starts, so only the rendering is measured. Drawing
    // into an image also makes the whole viewport paint, whether or not anything changed.
    QImage image(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer timer;
    timer.start();
    viewport->render(&image);
    return msSince(timer);
}

// The row is a position in the filtered and sorted list, not in the source model. Any earlier
// selection is replaced.
void PanelBench::selectShownRow(int row)
{
    m_view->selectionModel()->select(m_proxy->index(row, 0),
                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QApplication::processEvents();
}

int PanelBench::rowCount() const
{
    // Counts the source model's rows, so a search does not change it; shownCount() asks the proxy
    // and gives what the filter lets through.
    return m_model->rowCount();
}

int PanelBench::shownCount() const
{
    return m_proxy->rowCount();
}

QString PanelBench::letterFamily() const
{
    return CommonUtils::getLetterForm(5).family();
}

} // namespace bench
