#pragma once

// The list panel on a page of its own, over the real worker, model, proxy,
// view and row painter, as the content panel sets it up; each measurement
// drives it the way a user's action does.

#include <QString>
#include <QStringList>

#include <vector>

class QAbstractItemDelegate;
class QWidget;
class CCalendarUIList;
class CalendarListModel;
class CalendarListFilterSoftModel;
class CalendarListView;
class SearchLineEdit;

namespace bench {

// Where a load's time went, in milliseconds from UpdateList(true).
struct LoadPhases
{
    double readEnd = 0;   // the worker handed the batch over (worker thread)
    double rowsBuilt = 0; // the model has built the batch's rows, before inserting them
    double rowsIn = 0;    // the proxy has taken the rows in
    double announced = 0; // the first record was announced (sorted and filtered)
    double runEnded = 0;  // the worker's end has been handled on the GUI thread
    double painted = 0;   // the page is painted
};

class PanelBench
{
public:
    PanelBench() = default;
    ~PanelBench();
    PanelBench(const PanelBench &) = delete;
    PanelBench &operator=(const PanelBench &) = delete;

    bool build();

    // Empties the list (not measured), then the measured load: from
    // UpdateList(true) until the worker's run has ended on the GUI thread,
    // the rows are sorted, the first record announced and the page painted.
    // Returns milliseconds, or a negative value on failure.
    double load(LoadPhases *phases = nullptr);
    // Empties the list and paints the page, as the start of a load does.
    bool clearList();
    // Number of times the first record was announced by the last load.
    int lastLoadAnnouncements() const { return m_announced; }

    // Sets the search box's text.
    void setSearchText(const QString &text);

    // SortCalendar(1), then the measured SortCalendar(0); milliseconds. The
    // keys of the rows in the order the measured sort met them go to keys.
    double resort(std::vector<QString> *keys);
    bool shownInOrder() const;

    // Makes the view's viewport 800 x 600; true when it is.
    bool sizeViewport(int width, int height);
    // The row painter of the view: another one, or the page's own (null).
    void useDelegate(QAbstractItemDelegate *delegate);
    // Paints the viewport into an image; milliseconds.
    double paintViewport();
    void selectShownRow(int row);

    int rowCount() const;
    const CalendarListModel *model() const { return m_model; }
    int shownCount() const;
    QString letterFamily() const;

private:
    bool waitIdle(int timeoutMs);
    void paintPage();

    QWidget *m_page = nullptr;
    SearchLineEdit *m_search = nullptr;
    CCalendarUIList *m_panel = nullptr;
    CalendarListModel *m_model = nullptr;
    CalendarListFilterSoftModel *m_proxy = nullptr;
    CalendarListView *m_view = nullptr;
    int m_announced = 0;
};

} // namespace bench
