#include "CalendarListView.h"

#include "CalendarAlterColorStyle.h"
#include "CalendarListDelegate.h"
#include "CalendarListFilterSoftModel.h"
#include "CalendarListModel.h"
#include "CalendarLog.h"

#include "Change.h"
#include "CustomScrollBar.h"

#include <QAbstractProxyModel>
#include <QAccessible>
#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace {
// The selection's image repeated across a wide strip. Filling a row, the
// painter copies a tile as many times as it fits across, piece by piece: a
// tile four pixels wide made a page of selected rows take milliseconds to
// paint. Whole tiles, so that the pattern is the same at every pixel.
QPixmap wideTile(const QPixmap &tile)
{
    constexpr int kWidth = 1024;
    if (tile.isNull() || tile.width() >= kWidth)
        return tile;
    QPixmap wide(kWidth / tile.width() * tile.width(), tile.height());
    wide.fill(Qt::transparent);
    QPainter painter(&wide);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawTiledPixmap(wide.rect(), tile);
    return wide;
}

// Width of the check-box strip at the leading edge of a row, both edges included.
const int kCheckStripSpan = 22;
} // namespace

CalendarListView::CalendarListView(QWidget *parent) : QTreeView(parent)
{
    initObject();
    initProperty();
    initConnectSignalSlot();
}

CalendarListView::~CalendarListView()
{
    // The delegate has no Qt parent; detach it before it goes.
    setItemDelegate(nullptr);
}

void CalendarListView::initObject()
{
    m_delegate = std::make_unique<CalendarListDelegate>(this);
    m_listModel = CalendarListModel::GetInstance();
    m_deleteAction = new QAction(CalendarTr("IDS_CORE_DELETE"), this);
    m_style = new CalendarAlterColorStyle;
    m_style->setParent(this);
    m_scrollBar = new CustomScrollBar(Qt::Vertical, this);
    m_bRightToLeft = Change::GetRightToLeftLayout();
}

void CalendarListView::initProperty()
{
    if (!m_delegate || !m_deleteAction || !m_style) {
        CAL_LOG_ARG_NULL();
        return;
    }
    setItemDelegate(m_delegate.get());
    m_bKeyEnabled = true;
    setIconSize(QSize(40, 40));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Every row is 47 pixels high: no need to ask each of thousands of rows.
    setUniformRowHeights(true);
    m_deleteAction->setEnabled(false);

    QPalette pal = palette();
    pal.setBrush(QPalette::All, QPalette::Base, QBrush(QColor(241, 241, 241)));
    pal.setBrush(QPalette::All, QPalette::AlternateBase, QBrush(Qt::white));
    const QPixmap focused(QStringLiteral("./skin/default/images/focused.png"));
    if (focused.isNull()) {
        // A selection must stay visible without the image.
        CAL_LOG_WARN("./skin/default/images/focused.png not found");
        pal.setBrush(QPalette::All, QPalette::Highlight, QBrush(QColor(58, 129, 204)));
    } else {
        pal.setBrush(QPalette::All, QPalette::Highlight, QBrush(wideTile(focused)));
    }
    pal.setBrush(QPalette::All, QPalette::HighlightedText, QBrush(QColor(QStringLiteral("white"))));
    setPalette(pal);

    setFrameShape(QFrame::NoFrame);
    setStyle(m_style);
    setVerticalScrollBar(m_scrollBar);
}

void CalendarListView::initConnectSignalSlot()
{
    if (!m_listModel) {
        CAL_LOG_ARG_NULL();
        return;
    }
    connect(this, &CalendarListView::signalDelCalendar, this, &CalendarListView::onContextMenuDelete);
    connect(this, &CalendarListView::signalUptCalendar, this, &CalendarListView::onUpdateAction);
}

void CalendarListView::SetSortFilterModel(CalendarListFilterSoftModel *pSortFilterModel)
{
    if (!pSortFilterModel) {
        CAL_LOG_ARG_NULL();
        return;
    }
    m_sortFilterModel = pSortFilterModel;
}

void CalendarListView::SetDeviceAvaibleFlag(bool bAvaible)
{
    m_bDeviceAvaible = bAvaible;
}

void CalendarListView::SetKeyEnabledFlag(bool bEnabled)
{
    m_bKeyEnabled = bEnabled;
}

void CalendarListView::SetRightButtonAvaible()
{
    if (!m_deleteAction) {
        CAL_LOG_ARG_NULL();
        return;
    }
    m_deleteAction->setEnabled(selectionModel() && selectionModel()->hasSelection());
}

bool CalendarListView::IsDeleteAvaible() const
{
    return m_deleteAction && m_deleteAction->isEnabled();
}

void CalendarListView::GetSelectedIndexes(QModelIndexList *pIndexes) const
{
    if (!pIndexes || !m_sortFilterModel) {
        CAL_LOG_ARG_NULL();
        return;
    }
    const QModelIndexList selected = selectedIndexes();
    for (const QModelIndex &index : selected)
        pIndexes->append(m_sortFilterModel->mapToSource(index));
}

void CalendarListView::GetSelectedCalendarIID(QStringList *pTitles, QList<int> *pIIDs) const
{
    if (!pTitles || !pIIDs || !m_sortFilterModel) {
        CAL_LOG_ARG_NULL();
        return;
    }
    pTitles->clear();
    pIIDs->clear();
    const QModelIndexList selected = selectedIndexes();
    for (const QModelIndex &index : selected) {
        const QModelIndex source = m_sortFilterModel->mapToSource(index);
        pIIDs->append(source.data(RecordIIDRole).toString().toInt(nullptr, 10));
        pTitles->append(source.data(TitleRole).toString());
    }
}

void CalendarListView::GetSelectedCalendarRecord(QList<CalendarRecord> *pRecords) const
{
    if (!m_listModel) {
        CAL_LOG_ARG_NULL();
        return;
    }
    const QModelIndexList selected = selectedIndexes();
    if (!selected.isEmpty())
        m_listModel->GetAllSelectRecords(selected, pRecords);
}

void CalendarListView::SetViewSelectIndex(const QModelIndex &sourceIndex)
{
    if (!m_listModel || !m_sortFilterModel || !selectionModel()) {
        CAL_LOG_ARG_NULL();
        return;
    }
    const bool ours = sourceIndex.isValid() && sourceIndex.model() == m_sortFilterModel->sourceModel();
    const QModelIndex proxyIndex = ours ? m_sortFilterModel->mapFromSource(sourceIndex) : QModelIndex();
    if (!proxyIndex.isValid()) {
        // The record is filtered out: no row of another record may stay
        // selected in its place.
        selectionModel()->clearSelection();
        return;
    }
    const QModelIndex first = m_sortFilterModel->index(proxyIndex.row(), 0);
    selectionModel()->select(QItemSelection(first, proxyIndex), QItemSelectionModel::ClearAndSelect);
    // The arrow keys go on from the row the user sees selected, not from
    // wherever the current row was left.
    selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    scrollTo(proxyIndex, QAbstractItemView::PositionAtTop);
    m_sortFilterModel->setData(first, Qt::Checked, Qt::CheckStateRole);
}

void CalendarListView::ClearSelect()
{
    if (!m_listModel || !m_sortFilterModel || !selectionModel()) {
        CAL_LOG_ARG_NULL();
        return;
    }
    if (m_listModel->rowCount() == 0)
        return;
    const QModelIndex firstSource = m_listModel->index(0, 0);
    const QModelIndex proxyIndex = m_sortFilterModel->mapFromSource(firstSource);
    selectionModel()->select(proxyIndex, QItemSelectionModel::Clear);
    if (proxyIndex.isValid()) {
        m_listModel->setData(firstSource, Qt::Unchecked, Qt::CheckStateRole);
    } else {
        const QModelIndex firstShown = m_sortFilterModel->index(0, 0);
        if (firstShown.isValid())
            m_sortFilterModel->setData(firstShown, Qt::Unchecked, Qt::CheckStateRole);
    }
}

void CalendarListView::LayOutNow()
{
    executeDelayedItemsLayout();
}

void CalendarListView::UpdateSelectedCountState()
{
    const int selected = selectionModel() ? selectionModel()->selectedRows(0).count() : 0;
    const int shown = m_sortFilterModel ? m_sortFilterModel->rowCount() : (model() ? model()->rowCount() : 0);
    Qt::CheckState state = Qt::PartiallyChecked;
    if (selected == 0)
        state = Qt::Unchecked;
    else if (selected == shown)
        state = Qt::Checked;
    emit signSelectedCountNumChange(state);
}

void CalendarListView::SetLanguage()
{
    // The click strip and the check boxes go to the side the view is laid out
    // for now, as on a start in that language.
    if (isRightToLeft())
        m_bRightToLeft = true;
    else if (m_bRightToLeft && layoutDirection() == Qt::LeftToRight && !Change::GetRightToLeftLayout())
        m_bRightToLeft = false;
    if (m_delegate)
        m_delegate->SetLanguage();
    if (m_deleteAction)
        m_deleteAction->setText(CalendarTr("IDS_CORE_DELETE"));
}

void CalendarListView::onEditCalendarContent()
{
    const QModelIndexList selected = selectedIndexes();
    if (selected.isEmpty())
        return;
    emit editCalendar(selected.first().data(RecordIIDRole).toInt());
}

void CalendarListView::onNewCalendarContent()
{
    emit newCalendarContent();
}

void CalendarListView::onContextMenuDelete()
{
    emit signDeleteRecords();
}

void CalendarListView::onUpdateAction()
{
    emit updateCalendar(true);
}

bool CalendarListView::isInCheckStrip(const QPoint &pos, const QModelIndex &index) const
{
    const QRect row = visualRect(index);
    const int left = m_bRightToLeft ? row.right() - kCheckStripSpan : row.left();
    const QRect strip(QPoint(left, row.top()), QPoint(left + kCheckStripSpan, row.bottom()));
    return strip.contains(pos);
}

void CalendarListView::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    // A click on a check box toggles that row alone, as Ctrl+click does.
    if (index.isValid() && isInCheckStrip(pos, index))
        event->setModifiers(event->modifiers() | Qt::ControlModifier);
    // Only a press that takes a selection away changes what the detail shows.
    m_bPressedOnEmpty = !index.isValid() && event->button() == Qt::LeftButton && selectionModel() &&
                        selectionModel()->hasSelection();
    QTreeView::mousePressEvent(event);
}

void CalendarListView::mouseReleaseEvent(QMouseEvent *event)
{
    QTreeView::mouseReleaseEvent(event);
    // The selection of a press on empty space is cleared by the time it ends.
    const bool pressedOnEmpty = m_bPressedOnEmpty;
    m_bPressedOnEmpty = false;
    if (pressedOnEmpty && event->button() == Qt::LeftButton && selectionModel() && !selectionModel()->hasSelection())
        emit emptyAreaPressed();
}

void CalendarListView::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton)) {
        QTreeView::mouseMoveEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    // Drag selection only over the text part of a row.
    if (index.isValid() && !isInCheckStrip(pos, index))
        QTreeView::mouseMoveEvent(event);
}

void CalendarListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTreeView::mouseDoubleClickEvent(event);
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    // A double click on a row's text opens it for editing; on its check box
    // it only ticks.
    if (event->button() == Qt::LeftButton && index.isValid() && !isInCheckStrip(pos, index) &&
        selectionModel()->isRowSelected(index.row(), index.parent()))
        onEditCalendarContent();
}

void CalendarListView::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        onEditCalendarContent();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Delete && m_bDeviceAvaible && m_bKeyEnabled && m_deleteAction &&
        m_deleteAction->isEnabled())
        emit signDeleteRecords();
    QTreeView::keyPressEvent(event);
}

void CalendarListView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QTreeView::selectionChanged(selected, deselected);
    emit signSelectedCount();

    // The check box of a row mirrors its selection.
    QAbstractItemModel *viewModel = model();
    auto *proxy = qobject_cast<QAbstractProxyModel *>(viewModel);
    auto *list = proxy ? qobject_cast<CalendarListModel *>(proxy->sourceModel()) : nullptr;
    if (list) {
        // Through the list itself: a selection of many rows changes their
        // ticks in one notice each way.
        auto sourceRows = [&](const QItemSelection &selection) {
            QList<int> rows;
            for (const QItemSelectionRange &range : selection) {
                if (range.model() != viewModel || range.parent().isValid())
                    continue;
                for (int row = range.top(); row <= range.bottom(); ++row) {
                    const QModelIndex source = proxy->mapToSource(proxy->index(row, 0));
                    if (source.isValid())
                        rows.append(source.row());
                }
            }
            return rows;
        };
        list->SetTicks(sourceRows(selected), Qt::Checked);
        list->SetTicks(sourceRows(deselected), Qt::Unchecked);
    } else if (viewModel) {
        for (const QModelIndex &index : selected.indexes()) {
            if (index.isValid() && index.model() == viewModel)
                viewModel->setData(viewModel->index(index.row(), 0, index.parent()), Qt::Checked, Qt::CheckStateRole);
        }
        for (const QModelIndex &index : deselected.indexes()) {
            if (index.isValid() && index.model() == viewModel)
                viewModel->setData(viewModel->index(index.row(), 0, index.parent()), Qt::Unchecked, Qt::CheckStateRole);
        }
    }
    UpdateSelectedCountState();
}

void CalendarListView::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    // The ticks of a whole selection: the stock view would work out the
    // rectangle of every row in the range to repaint the few on screen.
    const bool ticksOnly = roles.size() == 1 && roles.first() == Qt::CheckStateRole;
    if (ticksOnly && topLeft.isValid() && bottomRight.isValid() && topLeft.row() != bottomRight.row() &&
        !topLeft.parent().isValid() && !QAccessible::isActive()) {
        viewport()->update();
        return;
    }
    QTreeView::dataChanged(topLeft, bottomRight, roles);
}

void CalendarListView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    emit currentChange(current);
    QTreeView::currentChanged(current, previous);
}
