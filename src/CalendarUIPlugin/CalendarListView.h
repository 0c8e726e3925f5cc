#pragma once

// The calendar list: one column of rows painted by CalendarListDelegate, with
// multi-selection whose state is mirrored into each row's check box and into
// the page's select-all box.

#include "CalendarGlobal.h"
#include "CalendarTypes.h"

#include <QList>
#include <QModelIndexList>
#include <QStringList>
#include <QTreeView>

#include <memory>

class QAction;
class CustomScrollBar;
class CalendarListModel;
class CalendarListFilterSoftModel;
class CalendarListDelegate;
class CalendarAlterColorStyle;

class CALENDARUI_EXPORT CalendarListView : public QTreeView
{
    Q_OBJECT
public:
    explicit CalendarListView(QWidget *parent = nullptr);
    ~CalendarListView() override;

    void SetSortFilterModel(CalendarListFilterSoftModel *pSortFilterModel);
    void SetDeviceAvaibleFlag(bool bAvaible);
    void SetKeyEnabledFlag(bool bEnabled);
    // The delete command is possible exactly while a row is selected.
    void SetRightButtonAvaible();
    // Appends the source index of every selected row.
    void GetSelectedIndexes(QModelIndexList *pIndexes) const;
    // Titles and ids of the selected rows, in the same order.
    void GetSelectedCalendarIID(QStringList *pTitles, QList<int> *pIIDs) const;
    void GetSelectedCalendarRecord(QList<CalendarRecord> *pRecords) const;
    // Makes the record of that source index the only selected row; a record
    // the proxy hides leaves nothing selected.
    void SetViewSelectIndex(const QModelIndex &sourceIndex);
    void ClearSelect();
    void UpdateSelectedCountState();
    void SetLanguage();
    // Lays the rows out now where a change of rows left that for later
    // (to its timer or the next paint, whichever comes first; a layout
    // done inside a paint asks for another paint).
    Q_INVOKABLE void LayOutNow();

    bool IsDeleteAvaible() const;
    bool GetDeviceAvaibleFlag() const { return m_bDeviceAvaible; }
    bool GetKeyEnabledFlag() const { return m_bKeyEnabled; }
    CalendarListDelegate *GetDelegate() const { return m_delegate.get(); }

signals:
    void newCalendarContent();
    void editCalendar(int miid);
    void updateCalendar(bool bUpdateOrFind);
    void currentChange(QModelIndex current);
    void signDeleteRecords();
    void signSelectedCount();
    void signSelectedCountNumChange(Qt::CheckState state);
    void signalDelCalendar();
    void signalUptCalendar();
    // A press on the list's empty space (below the last row) cleared the
    // selection there was.
    void emptyAreaPressed();

public slots:
    void onEditCalendarContent();
    void onNewCalendarContent();
    void onContextMenuDelete();
    void onUpdateAction();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles = QList<int>()) override;

private:
    void initObject();
    void initProperty();
    void initConnectSignalSlot();
    // Whether pos lies in the check-box strip of the row under it.
    bool isInCheckStrip(const QPoint &pos, const QModelIndex &index) const;

    QAction *m_deleteAction = nullptr;
    CalendarListModel *m_listModel = nullptr;
    CustomScrollBar *m_scrollBar = nullptr;
    bool m_bDeviceAvaible = false;
    bool m_bKeyEnabled = false;
    CalendarListFilterSoftModel *m_sortFilterModel = nullptr;
    std::unique_ptr<CalendarListDelegate> m_delegate;
    CalendarAlterColorStyle *m_style = nullptr;
    bool m_bRightToLeft = false;
    bool m_bPressedOnEmpty = false;
};
