/*
 * Drives the calendar page the way a user would and reads back what the page shows and what the
 * phone stores. start() builds a PhoneSession, a HostWindow on top of it and the page inside that,
 * then waits until the page settles; the input and lookup helpers work on that window. store() and
 * addStored() go past the page straight to the KOVA_CalSrv calls, so a test can compare both
 * sides. Prompts are answered by the responder set in the constructor, from a queue of prepared
 * answers.
 */
#include "ScenarioHost.h"

#include "HostWindow.h"
#include "KovaSdk.h"
#include "PageSettleWaiter.h"
#include "PhoneSession.h"
#include "PluginHost.h"
#include "PluginInterfaces.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPaintEngine>
#include <QPainter>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <cstdlib>

namespace {
// Must be the role under which the list's model returns the title: clickRow() and shownTitles()
// find rows by it.
constexpr int kTitleRole = Qt::UserRole + 2;

// A paint device that keeps the text of every item drawn on it.
class TextRecorder : public QPaintDevice
{
public:
    // Drawing is accepted and discarded except for text items, which are kept in drawing order.
    class Engine : public QPaintEngine
    {
    public:
        QStringList texts;
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawTextItem(const QPointF &, const QTextItem &textItem) override { texts << textItem.text(); }
        Type type() const override { return QPaintEngine::User; }
    };
    explicit TextRecorder(const QSize &size) : m_size(size) {}
    QPaintEngine *paintEngine() const override { return &m_engine; }
    QStringList texts() const { return m_engine.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt divides this metric by the same scale to get the fractional pixel ratio, so the
            // result is 1.0. The plain 1 of the default branch would give a ratio close to zero.
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 1;
        }
    }

private:
    QSize m_size;
    // Mutable because paintEngine() is const but has to hand out a writable engine.
    mutable Engine m_engine;
};
// store() asks for these fields only; a field missing from the list never appears in a
// StoredRecord.
const char *const kFields[] = {"title",  "summary", "location", "starttime", "endtime",
                               "allday", "repeat",  "alarm",    "x_account", "priority"};

// Takes over a string returned by the SDK: copies it, then releases it with free(). Null gives an
// empty QString, so the caller need not check, but must not use the pointer again.
QString takeText(KOVA_WCHAR *text)
{
    const QString value = text ? QString::fromUtf16(text) : QString();
    std::free(text);
    return value;
}
} // namespace

ScenarioHost::ScenarioHost()
{
    CommonUtils::SetShuttingDown(false);
    CommonUtils::SetMessageResponder([this](const MessageRequest &request) {
        m_prompts << request;
        // The hook is cleared before it runs, so it fires for one prompt only and may itself
        // install the hook for the next one.
        if (m_promptHook) {
            auto hook = std::move(m_promptHook);
            m_promptHook = nullptr;
            hook(request);
        }
        // Prepared answers are used up in order; after the last one, each prompt gets the default
        // answer.
        return m_answers.isEmpty() ? m_defaultAnswer : m_answers.takeFirst();
    });
}

ScenarioHost::~ScenarioHost()
{
    // The window goes first because it was given a raw pointer to the phone. The responder stays
    // installed until both are gone, so a prompt raised during shutdown is still answered, and is
    // then removed because it captures this object.
    if (m_window)
        m_window->shutdown();
    m_window.reset();
    if (m_phone)
        m_phone->close();
    m_phone.reset();
    CommonUtils::SetMessageResponder(nullptr);
    CommonUtils::SetShuttingDown(false);
}

// On failure, returns false at the step that failed and leaves what was already created to the
// destructor. The phone is reported as connected only after the page is loaded, and settle() then
// waits for the work this sets off.
bool ScenarioHost::start(int seedCount, const QString &language, const QSize &size)
{
    m_phone = std::make_unique<PhoneSession>();
    QString error;
    if (!m_phone->open(QStringLiteral(":memory:"), seedCount, error)) {
        qWarning("phone did not open: %s", qPrintable(error));
        return false;
    }
    m_window = std::make_unique<HostWindow>(m_phone.get());
    m_window->setLanguage(language);
    m_window->resize(size);
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        return false;

    if (!m_window->startPage(PluginHost::defaultPluginPath())) {
        qWarning("page did not load: %s", qPrintable(m_window->pluginHost()->errorString()));
        return false;
    }
    m_phone->setConnected(true);
    if (!settle())
        return false;
    // Keys and the focus go to the active window, as for a user at it (the
    // busy message of the first read was a window of its own).
    m_window->activateWindow();
    return QTest::qWaitForWindowActive(m_window.get());
}

bool ScenarioHost::settle(int timeoutMs)
{
    PageSettleWaiter waiter;
    QSignalSpy settled(&waiter, &PageSettleWaiter::settled);
    waiter.start(timeoutMs);
    // The spy exists before start(), so an early signal is not missed; wait() only reports signals
    // that arrive during the call, hence the extra isEmpty() test. With a timeout of 5000 ms the
    // spy waits up to 6000, which leaves the waiter time to report its own result.
    if (!settled.wait(timeoutMs + 1000) && settled.isEmpty())
        return false;
    return settled.first().first().toBool();
}

QWidget *ScenarioHost::page() const
{
    if (!m_window || !m_window->pluginHost() || !m_window->pluginHost()->uiPlugin())
        return nullptr;
    return m_window->pluginHost()->uiPlugin()->GetMainWidget();
}

void ScenarioHost::click(QWidget *target, QPoint at, Qt::KeyboardModifiers modifiers)
{
    if (!target)
        return;
    // The point (-1, -1) stands for the middle of the widget: for one of 80 by 20 pixels that is
    // (39, 9).
    if (at == QPoint(-1, -1))
        at = target->rect().center();
    QTest::mouseClick(target, Qt::LeftButton, modifiers, at);
}

// Returns false for a widget that is absent, hidden or disabled, so a test notices a click that a
// user could not have made.
bool ScenarioHost::click(const QString &objectName)
{
    QWidget *target = widget(objectName);
    if (!target || !target->isVisible() || !target->isEnabled())
        return false;
    click(target);
    return true;
}

void ScenarioHost::type(QWidget *target, const QString &text)
{
    if (target)
        QTest::keyClicks(target, text);
}

void ScenarioHost::key(QWidget *target, int key, Qt::KeyboardModifiers modifiers)
{
    if (!target)
        return;
    // A user types into the window in front: shortcuts need it active.
    QWidget *window = target->window();
    if (QApplication::activeWindow() != window) {
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            qWarning("the window did not become active; the key may miss a shortcut");
    }
    QTest::keyClick(target, Qt::Key(key), modifiers);
}

// Clicks the first top-level row with exactly this title; further rows with the same title are not
// reached. Returns false if no row matches.
bool ScenarioHost::clickRow(const QString &title, Qt::KeyboardModifiers modifiers)
{
    QTreeView *view = listView();
    QAbstractItemModel *rows = shownRows();
    if (!view || !rows)
        return false;
    for (int r = 0; r < rows->rowCount(); ++r) {
        const QModelIndex index = rows->index(r, 0);
        if (index.data(kTitleRole).toString() != title)
            continue;
        // Scroll before asking for the rectangle: visualRect() is relative to the viewport, and a
        // row scrolled out of view would be clicked outside it.
        view->scrollTo(index);
        const QRect rect = view->visualRect(index);
        // The middle of the row's text, away from the check box.
        click(view->viewport(), QPoint(rect.center().x(), rect.center().y()), modifiers);
        return true;
    }
    return false;
}

bool ScenarioHost::menu(const QString &actionObjectName)
{
    auto *action = m_window ? m_window->findChild<QAction *>(actionObjectName) : nullptr;
    if (!action || !action->isEnabled())
        return false;
    // Runs the connected handlers before returning. If one opens a modal dialog with its own event
    // loop, this call blocks until it closes, so onNextDialog() has to be called first.
    action->trigger();
    return true;
}

bool ScenarioHost::cancelProgress()
{
    auto *cancel = find<QAbstractButton>(QStringLiteral("StatusBarMgrPlugin_ButtonCancel"));
    if (!cancel || !cancel->isVisible() || !cancel->isEnabled())
        return false;
    click(cancel);
    return true;
}

QTreeView *ScenarioHost::listView() const
{
    return find<QTreeView>(QStringLiteral("CalendarUIPlugin_CalendarUIList_ViewCalendarList"));
}

QAbstractItemModel *ScenarioHost::shownRows() const
{
    QTreeView *view = listView();
    return view ? view->model() : nullptr;
}

QStringList ScenarioHost::shownTitles() const
{
    QStringList titles;
    if (QAbstractItemModel *rows = shownRows()) {
        for (int r = 0; r < rows->rowCount(); ++r)
            titles << rows->index(r, 0).data(kTitleRole).toString();
    }
    return titles;
}

// A widget that is not found or has another type gives an empty string, the same as a widget
// without text.
QString ScenarioHost::shownText(const QString &objectName) const
{
    QWidget *w = widget(objectName);
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        return button->text();
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->text();
    if (auto *edit = qobject_cast<QTextEdit *>(w))
        return edit->toPlainText();
    return QString();
}

void ScenarioHost::addLanguageRows(const QStringList &languages)
{
    QTest::addColumn<QString>("language");
    for (const QString &language : languages)
        QTest::newRow(qPrintable(language)) << language;
}

// Reads the whole store through a record set, inside a transaction that ends after the set is
// released. If the set cannot be obtained or has no first record, the list is empty.
QList<StoredRecord> ScenarioHost::store()
{
    QList<StoredRecord> result;
    KOVA_CalSrv_BeginTransaction(0);
    void *set = nullptr;
    if (KOVA_CalSrv_RecordSet_Get(0, &set) == 0 && set) {
        if (KOVA_CalSrv_RecordSet_MoveFirst(set) == 0) {
            do {
                StoredRecord record;
                KOVA_CalSrv_RecordSet_GetCurrentID(set, &record.id);
                for (const char *field : kFields) {
                    // Every value of every occurrence ("alarm" holds its reminders as the
                    // values of one occurrence).
                    for (int occurrence = 0; occurrence < 64; ++occurrence) {
                        // Declared outside the loop because its final value tells whether the
                        // occurrence exists. An alarm with three values in one occurrence reads
                        // indexes 0 to 2 and stops at 3; occurrence 1 then stops at index 0, which
                        // ends the field. The result is three entries in fields and one in forms.
                        int index = 0;
                        for (; index < 64; ++index) {
                            int type = 0;
                            int subType = 0;
                            KOVA_WCHAR *param = nullptr;
                            KOVA_WCHAR *value = nullptr;
                            if (KOVA_CalSrv_RecordSet_GetValueByField(set, field, occurrence, index, &type, &subType,
                                                                      &param, &value) != 0)
                                break;
                            // Taken for every value, though used only for the first, because each
                            // call may return a new string that has to be freed.
                            const QString paramText = takeText(param);
                            record.fields[QString::fromLatin1(field)] << takeText(value);
                            // The occurrence's type, subtype and parameter, once per occurrence.
                            if (index == 0)
                                record.forms[QString::fromLatin1(field)]
                                    << QStringLiteral("%1 %2 %3").arg(type).arg(subType).arg(paramText);
                        }
                        if (index == 0)
                            break;
                    }
                }
                result << record;
            } while (KOVA_CalSrv_RecordSet_MoveNext(set) == 0);
        }
        KOVA_CalSrv_RecordSet_Release(set);
    }
    KOVA_CalSrv_EndTransaction(0);
    return result;
}

QStringList ScenarioHost::storedTitles()
{
    QStringList titles;
    for (const StoredRecord &record : store())
        titles << record.value(QStringLiteral("title"));
    // Sorted, so a comparison does not depend on the order of the records in the store.
    titles.sort();
    return titles;
}

// Paints one row with the view's own delegate onto a TextRecorder and returns the texts it drew,
// which may differ from the model's data. A row out of range gives an empty list.
QStringList ScenarioHost::paintedRowTexts(int row) const
{
    QTreeView *view = listView();
    QAbstractItemModel *rows = shownRows();
    if (!view || !rows || row < 0 || row >= rows->rowCount())
        return {};
    const QModelIndex index = rows->index(row, 0);
    QStyleOptionViewItem option;
    option.initFrom(view->viewport());
    option.rect = QRect(QPoint(0, 0), QSize(view->viewport()->width(), view->sizeHintForRow(row)));
    option.direction = view->layoutDirection();
    option.features |= QStyleOptionViewItem::HasDisplay;
    TextRecorder device(option.rect.size());
    QPainter painter(&device);
    view->itemDelegateForIndex(index)->paint(&painter, option, index);
    painter.end();
    return device.texts();
}

// Call this before the action that opens the dialog. The zero-interval timer also fires inside the
// dialog's nested event loop, and keeps polling until a visible QDialog is the active modal
// widget.
void ScenarioHost::onNextDialog(std::function<void(QDialog *)> hook)
{
    // Looked for from inside the dialog's own event loop, once it is up.
    auto *timer = new QTimer(qApp);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, hook = std::move(hook)] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before the hook runs: if the hook runs an event loop, the timer would otherwise
        // fire again for the same dialog.
        timer->stop();
        timer->deleteLater();
        hook(dialog);
    });
    timer->start();
}

// An unknown id gives a default-constructed record, so check its id before relying on the fields.
StoredRecord ScenarioHost::stored(int id)
{
    for (const StoredRecord &record : store()) {
        if (record.id == id)
            return record;
    }
    return StoredRecord();
}

// Adds a record directly to the store and returns its new id, or -1 if any step fails. Each field
// is built as one occurrence: a type call, one call per value, then SetValue to finish it. For
// alarm with "a" and "b" that makes four calls.
int ScenarioHost::addStored(const QMap<QString, QStringList> &fields)
{
    void *record = nullptr;
    int id = -1;
    KOVA_CalSrv_BeginTransaction(0);
    if (KOVA_CalSrv_Record_CreateNew(0, &record) == 0 && record) {
        bool ok = true;
        for (auto it = fields.cbegin(); ok && it != fields.cend(); ++it) {
            const QByteArray field = it.key().toLatin1();
            ok = KOVA_CalSrv_Record_SetValueType(record, field.constData(), -1, -1, nullptr) == 0;
            for (const QString &value : it.value()) {
                ok = ok && KOVA_CalSrv_Record_SetFieldValue(record, field.constData(),
                                                            reinterpret_cast<const KOVA_WCHAR *>(value.utf16())) == 0;
            }
            ok = ok && KOVA_CalSrv_Record_SetValue(record, field.constData()) == 0;
        }
        if (!ok || KOVA_CalSrv_Record_AddNew(record, &id) != 0)
            id = -1;
        // AddNew() does not end the caller's hold on the record, so it is released after success
        // and failure alike.
        KOVA_CalSrv_Record_Release(record);
    }
    KOVA_CalSrv_EndTransaction(0);
    return id;
}
