#pragma once

// The whole program as a user has it: the host window with its menus and
// status bar, the calendar page loaded through the plug-in loader, and a
// simulated phone. Scenarios act only through user input (clicks, keys,
// typed text, menu entries, answers to prompts) and compare what the page
// shows with what the phone's store holds.

#include "CommonUtils.h"
#include "HostWindow.h"

#include <QList>
#include <QMap>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class HostWindow;
class PhoneSession;
class QAbstractItemModel;
class QAction;
class QDialog;
class QTreeView;

// One record as the phone stores it: every field's values, in the order of
// the occurrences ("alarm" may hold several).
struct StoredRecord
{
    int id = -1;
    QMap<QString, QStringList> fields;
    // Beside each value: its occurrence's type, subtype and parameter text.
    QMap<QString, QStringList> forms;
    QString value(const QString &field) const { return fields.value(field).value(0); }
};

class ScenarioHost
{
public:
    ScenarioHost();
    ~ScenarioHost();
    ScenarioHost(const ScenarioHost &) = delete;
    ScenarioHost &operator=(const ScenarioHost &) = delete;

    // Opens a throw-away phone with seedCount sample entries, starts the
    // window in the language, plugs the phone in and waits until the page
    // has settled. False (with a test failure) when any of it did not work.
    bool start(int seedCount, const QString &language = QStringLiteral("en"), const QSize &size = QSize(1180, 760));
    // Waits until the page has finished what it started.
    bool settle(int timeoutMs = 30000);

    HostWindow *window() const { return m_window.get(); }
    PhoneSession *phone() const { return m_phone.get(); }
    QWidget *page() const;

    template <class T> T *find(const QString &objectName) const
    {
        return m_window ? m_window->findChild<T *>(objectName) : nullptr;
    }
    QWidget *widget(const QString &objectName) const { return find<QWidget>(objectName); }

    // Input as a user gives it.
    void click(QWidget *target, QPoint at = QPoint(-1, -1), Qt::KeyboardModifiers modifiers = {});
    bool click(const QString &objectName);
    void type(QWidget *target, const QString &text);
    void key(QWidget *target, int key, Qt::KeyboardModifiers modifiers = {});
    // Clicks the shown list row with this title (ctrl adds it to the selection).
    bool clickRow(const QString &title, Qt::KeyboardModifiers modifiers = {});
    // Triggers a menu entry of the host window by the action's object name
    // ("HostActionPullOut", "HostActionLanguage_th", ...), as a click on it does.
    bool menu(const QString &actionObjectName);
    // Presses the status bar's Cancel.
    bool cancelProgress();

    // Runs inside the next dialog of the window's own (an input dialog, not a
    // message box) once it is shown; the hook answers it.
    void onNextDialog(std::function<void(QDialog *)> hook);

    // Message boxes: each is recorded and answered by the next queued answer
    // (QMessageBox::StandardButton values), or by the default answer.
    void queueAnswers(const QList<int> &answers) { m_answers += answers; }
    void setDefaultAnswer(int answer) { m_defaultAnswer = answer; }
    const QList<MessageRequest> &prompts() const { return m_prompts; }
    // Runs inside the next prompt before it is answered (e.g. to look at the page).
    void onPrompt(std::function<void(const MessageRequest &)> hook) { m_promptHook = std::move(hook); }

    // What the page shows.
    QTreeView *listView() const;
    QAbstractItemModel *shownRows() const;
    QStringList shownTitles() const;                    // in the order shown
    QString shownText(const QString &objectName) const; // a label's, button's or edit's text
    // The texts the list's painter draws for a shown row, line by line as drawn.
    QStringList paintedRowTexts(int row) const;

    // A "language" column with one row per language, for scenarios that
    // differ only in the language the window starts in.
    static void addLanguageRows(const QStringList &languages = {QStringLiteral("en"), QStringLiteral("th"),
                                                                 QStringLiteral("ar")});

    // What the phone holds, read straight through the SDK.
    static QList<StoredRecord> store();
    static QStringList storedTitles(); // sorted
    static StoredRecord stored(int id);
    // Writes an entry straight to the phone (as another program would);
    // its id, or -1 when the phone refused it.
    static int addStored(const QMap<QString, QStringList> &fields);

private:
    std::unique_ptr<PhoneSession> m_phone;
    std::unique_ptr<HostWindow> m_window;
    QList<int> m_answers;
    int m_defaultAnswer = 0x00000400; // QMessageBox::Ok
    QList<MessageRequest> m_prompts;
    std::function<void(const MessageRequest &)> m_promptHook;
};
