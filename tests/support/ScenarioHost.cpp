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
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QTreeView>

#include <algorithm>
#include <cstdlib>

namespace {
constexpr int kTitleRole = Qt::UserRole + 2;
const char *const kFields[] = {"title", "summary", "location", "starttime", "endtime",
                               "allday", "repeat", "alarm", "x_account", "priority"};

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
        if (m_promptHook) {
            auto hook = std::move(m_promptHook);
            m_promptHook = nullptr;
            hook(request);
        }
        return m_answers.isEmpty() ? m_defaultAnswer : m_answers.takeFirst();
    });
}

ScenarioHost::~ScenarioHost()
{
    if (m_window)
        m_window->shutdown();
    m_window.reset();
    if (m_phone)
        m_phone->close();
    m_phone.reset();
    CommonUtils::SetMessageResponder(nullptr);
    CommonUtils::SetShuttingDown(false);
}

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
    return settle();
}

bool ScenarioHost::settle(int timeoutMs)
{
    PageSettleWaiter waiter;
    QSignalSpy settled(&waiter, &PageSettleWaiter::settled);
    waiter.start(timeoutMs);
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
    if (at == QPoint(-1, -1))
        at = target->rect().center();
    QTest::mouseClick(target, Qt::LeftButton, modifiers, at);
}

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
        QTest::qWaitForWindowActive(window);
    }
    QTest::keyClick(target, Qt::Key(key), modifiers);
}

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
                    for (int occurrence = 0; occurrence < 64; ++occurrence) {
                        int type = 0;
                        int subType = 0;
                        KOVA_WCHAR *param = nullptr;
                        KOVA_WCHAR *value = nullptr;
                        if (KOVA_CalSrv_RecordSet_GetValueByField(set, field, occurrence, 0, &type, &subType, &param,
                                                                  &value) != 0)
                            break;
                        const QString paramText = takeText(param);
                        record.fields[QString::fromLatin1(field)] << takeText(value);
                        record.forms[QString::fromLatin1(field)]
                            << QStringLiteral("%1 %2 %3").arg(type).arg(subType).arg(paramText);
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
    titles.sort();
    return titles;
}
