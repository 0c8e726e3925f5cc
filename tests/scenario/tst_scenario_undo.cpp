// Undo through the real window: a change (deletions whole or stopped part-way,
// saves of an existing and of a new entry) is taken back with the status
// bar's Undo or Ctrl+Z, and the phone's store must then hold, field by field,
// what it held before the change (ids aside). Undo is refused plainly when
// there is nothing to undo or the phone is no longer the one changed.

#include "CalendarFileActions.h"
#include "PluginText.h"
#include "ScenarioHost.h"

#include "Change.h"
#include "KovaSdk.h"
#include "SimulatedPhone.h"

#include <QAbstractItemModel>
#include <QDialog>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTreeView>

namespace {
// These roles must agree with those of the list's model: a wrong number would make data() yield an
// empty value, and so id 0 or an empty title in the checks.
constexpr int kIidRole = Qt::UserRole + 1;
constexpr int kTitleRole = Qt::UserRole + 2;

// Looks the key up in the "Core" texts, apart from those T() reads. The edit form's Save button is
// found by this caption.
QString core(const char *key)
{
    return Change::tr(QString::fromLatin1(key), QStringLiteral("Core"));
}

// The store without ids, each record as one comparable text, sorted.
QStringList contents(const QList<StoredRecord> &store)
{
    // A field with two values reads like key=a|b[x|y], the values' stored forms in brackets, so a
    // value that comes back in another form counts as a difference too. Sorting the records lets
    // restored ones stand elsewhere in the store.
    QStringList out;
    for (const StoredRecord &record : store) {
        QStringList parts;
        for (auto it = record.fields.cbegin(); it != record.fields.cend(); ++it)
            parts << it.key() + QLatin1Char('=') + it.value().join(QLatin1Char('|')) + QLatin1Char('[') +
                         record.forms.value(it.key()).join(QLatin1Char('|')) + QLatin1Char(']');
        out << parts.join(QLatin1Char(';'));
    }
    out.sort();
    return out;
}

// Ids are compared apart from the contents, since an undone deletion gives new ids while an undone
// save must keep the old ones.
QSet<int> storedIds()
{
    QSet<int> ids;
    for (const StoredRecord &record : ScenarioHost::store())
        ids.insert(record.id);
    return ids;
}

// Hidden buttons are passed over, because another form on the page may carry the same caption. The
// text must match exactly, in the language now shown; nullptr when there is none.
QPushButton *buttonWithText(QWidget *root, const QString &text)
{
    for (QPushButton *button : root->findChildren<QPushButton *>()) {
        if (button->isVisible() && button->text() == text)
            return button;
    }
    return nullptr;
}

// Goes through key events as a user's typing would, so the form notices the change. Backspace
// empties the field first, which also makes an empty text work.
void retype(QWidget *edit, const QString &text)
{
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}
} // namespace

class TestScenarioUndo : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after each test row, failed ones included. A failing QVERIFY returns at
    // once and would otherwise leave its delay or faults on the simulated phone for the next row.
    void cleanup()
    {
        SimPhone_SetLatencyMicros(0);
        SimPhone_ClearFaults();
    }
    void undoRestoresTheStore_data();
    void undoRestoresTheStore();
    void nothingToUndo();
    void phoneChangedDropsTheUndo();
    void refusedReAddsAreNamed_data();
    void refusedReAddsAreNamed();
    void stoppedRestoreCanBeResumed();
    void theMessageFollowsTheLanguage_data();
    void theMessageFollowsTheLanguage();

private:
    // A hidden label counts as no message, so a comparison with an empty string also covers a
    // status text that has gone away.
    QString statusText(ScenarioHost &host) const
    {
        auto *label = host.find<QLabel>(QStringLiteral("StatusBarMgrPlugin_LabelProgressText"));
        return label && label->isVisible() ? label->text() : QString();
    }
    // With the key, success means only that the key was sent, so it can be used when there is
    // nothing to undo. With the button, the click itself must succeed, which needs the offer to be
    // shown.
    bool pressUndo(ScenarioHost &host, bool viaKey);
    bool deleteAll(ScenarioHost &host);
    // Deletes every entry and stops the run once count have gone, with
    // Cancel or by pulling the phone out (then plugged in again).
    bool deleteStopped(ScenarioHost &host, int count, bool pullOut);
    bool saveEdited(ScenarioHost &host, bool newEntry);
};

bool TestScenarioUndo::pressUndo(ScenarioHost &host, bool viaKey)
{
    if (viaKey) {
        host.listView()->setFocus();
        host.key(host.listView(), Qt::Key_Z, Qt::ControlModifier);
        return true;
    }
    return host.click(QStringLiteral("StatusBarMgrPlugin_ButtonAction"));
}

// The box at the head of the list selects the entries, and the ordinary Delete button then removes
// them in one run.
bool TestScenarioUndo::deleteAll(ScenarioHost &host)
{
    if (!host.click(QStringLiteral("CalendarUIPlugin_CalendarCheckBox")))
        return false;
    // The selection may grow after the click; deleting before it covers the shown rows would
    // remove only part of the entries. The wait gives up after its default time and reports
    // failure.
    if (!QTest::qWaitFor([&] { return host.listView()->selectionModel()->selectedRows().size() ==
                                      host.shownRows()->rowCount(); }))
        return false;
    return host.click(QStringLiteral("CalendarUIPlugin_ButtonCalendarDelete")) && host.settle();
}

bool TestScenarioUndo::deleteStopped(ScenarioHost &host, int count, bool pullOut)
{
    if (!host.click(QStringLiteral("CalendarUIPlugin_CalendarCheckBox")))
        return false;
    // Four milliseconds on the phone's calls stretch the run, so that the stop can land while
    // entries are still left to delete.
    SimPhone_SetLatencyMicros(4000);
    auto *bar = host.find<QProgressBar>(QStringLiteral("StatusBarMgrPlugin_ProgressBar"));
    bool stopped = false;
    // Runs in the middle of the deletion, on a step of the progress bar, whose value is taken as
    // the entries done. The stop is made once; if the menu or Cancel could not be used, stopped
    // stays false and the next step tries again.
    QMetaObject::Connection hook = connect(bar, &QProgressBar::valueChanged, this, [&](int value) {
        if (stopped || value < count)
            return;
        stopped = pullOut ? host.menu(QStringLiteral("HostActionPullOut")) : host.cancelProgress();
    });
    const bool ran = host.click(QStringLiteral("CalendarUIPlugin_ButtonCalendarDelete")) && host.settle();
    // The lambda refers to local variables, so it has to be detached before this method returns;
    // later progress would otherwise touch variables that no longer exist.
    disconnect(hook);
    SimPhone_SetLatencyMicros(0);
    // A run that finished without being stopped counts as failure, since it would test the plain
    // deletion instead.
    if (!ran || !stopped)
        return false;
    // Undo needs a phone, so it is plugged in and read again, with the delay already off.
    if (pullOut)
        return host.menu(QStringLiteral("HostActionPlugIn")) && host.settle();
    return true;
}

// Leaves the form through Save with a new title, either on an added entry or on a stored one.
// False means a step on the way was not possible, with a warning for the less obvious ones.
bool TestScenarioUndo::saveEdited(ScenarioHost &host, bool newEntry)
{
    QWidget *page = host.page();
    if (newEntry) {
        if (!host.click(QStringLiteral("ImageUIPlugin_ImageAddButton")))
            return false;
    } else {
        // An entry with reminders, so that every one of them must come back.
        QString title;
        int most = 0;
        for (const StoredRecord &record : ScenarioHost::store()) {
            const int alarms = int(record.fields.value(QStringLiteral("alarm")).size());
            // Strictly greater, so the first record wins a tie: counts of 1, 3, 3 choose the
            // second. If no record has a reminder the title stays empty and the method gives up,
            // as the row would prove too little.
            if (alarms > most) {
                most = alarms;
                title = record.value(QStringLiteral("title"));
            }
        }
        if (title.isEmpty())
            return false;
        if (!host.clickRow(title)) {
            qWarning("no row %s", qPrintable(title));
            return false;
        }
        QPushButton *edit = buttonWithText(page, T("IDS_STR_EDIT"));
        if (!edit) {
            qWarning("no edit button");
            return false;
        }
        host.click(edit);
    }
    QTextEdit *titleEdit = nullptr;
    // The title is taken to be the first visible QTextEdit of the page. A QPlainTextEdit is not a
    // QTextEdit in Qt, so a field of that class is not found here.
    for (QTextEdit *edit : page->findChildren<QTextEdit *>()) {
        if (edit->isVisible()) {
            titleEdit = edit;
            break;
        }
    }
    if (!titleEdit) {
        qWarning("no title edit");
        return false;
    }
    retype(titleEdit, QStringLiteral("Changed by the scenario"));
    QPushButton *save = buttonWithText(page, core("IDS_CORE_SAVE"));
    // Looked up after the typing, because Save must be enabled by then for the click to do
    // anything.
    if (!save || !save->isEnabled()) {
        qWarning("no save button");
        return false;
    }
    host.click(save);
    return host.settle();
}

void TestScenarioUndo::undoRestoresTheStore_data()
{
    QTest::addColumn<QString>("change");
    // Used by the cancelled and pulled-out rows alone: how many entries are to be gone before the
    // run is stopped. The last column chooses between Ctrl+Z and the status bar's button.
    QTest::addColumn<int>("at");
    QTest::addColumn<bool>("viaKey");
    QTest::newRow("delete one") << QStringLiteral("one") << 0 << false;
    QTest::newRow("delete all") << QStringLiteral("all") << 0 << true;
    QTest::newRow("cancelled after 1") << QStringLiteral("cancel") << 1 << false;
    QTest::newRow("cancelled after 25") << QStringLiteral("cancel") << 25 << true;
    QTest::newRow("pulled out after 10") << QStringLiteral("pullout") << 10 << false;
    QTest::newRow("save of an existing entry") << QStringLiteral("update") << 0 << true;
    QTest::newRow("save of a new entry") << QStringLiteral("add") << 0 << false;
}

void TestScenarioUndo::undoRestoresTheStore()
{
    QFETCH(QString, change);
    QFETCH(int, at);
    QFETCH(bool, viaKey);
    ScenarioHost host;
    QVERIFY(host.start(60));
    // The store and its ids are copied before anything is touched; the checks after the undo are
    // made against these copies.
    const QList<StoredRecord> before = ScenarioHost::store();
    const QSet<int> idsBefore = storedIds();
    // Deletions go in the order shown; the first of them is selected once back.
    const QString firstDeleted = host.shownTitles().value(change == QLatin1String("one") ? 3 : 0);

    if (change == QLatin1String("one")) {
        QVERIFY(host.clickRow(host.shownTitles().at(3)));
        QVERIFY(host.click(QStringLiteral("CalendarUIPlugin_ButtonCalendarDelete")));
        QVERIFY(host.settle());
        QCOMPARE(statusText(host), T("IDS_STR_ENTRY_DELETED"));
    } else if (change == QLatin1String("all")) {
        QVERIFY(deleteAll(host));
        QCOMPARE(statusText(host), T("IDS_STR_ENTRIES_DELETED").arg(60));
    } else if (change == QLatin1String("cancel") || change == QLatin1String("pullout")) {
        QVERIFY(deleteStopped(host, at, change == QLatin1String("pullout")));
        // More entries than asked for may go, since the one under way can still finish. Stopping
        // at 25 might leave 34 of 60, so gone is 26 and the message must say 26, the true number
        // and not the one asked for.
        const int gone = 60 - SimPhone_RecordCount();
        QVERIFY2(gone >= at && gone < 60, qPrintable(QString::number(gone)));
        QCOMPARE(statusText(host), gone == 1 ? T("IDS_STR_ENTRY_DELETED") : T("IDS_STR_ENTRIES_DELETED").arg(gone));
    } else {
        QVERIFY(saveEdited(host, change == QLatin1String("add")));
        QCOMPARE(statusText(host), T("IDS_STR_ENTRY_SAVED"));
    }
    // Without a real change here, the comparison after the undo would pass even if the undo did
    // nothing.
    QVERIFY(contents(ScenarioHost::store()) != contents(before));
    auto *undoButton = host.widget(QStringLiteral("StatusBarMgrPlugin_ButtonAction"));
    QVERIFY(undoButton && undoButton->isVisible());
    QCOMPARE(host.shownText(QStringLiteral("StatusBarMgrPlugin_ButtonAction")), T("IDS_STR_UNDO"));

    QVERIFY(pressUndo(host, viaKey));
    QVERIFY(host.settle());

    QCOMPARE(contents(ScenarioHost::store()), contents(before));
    // The count is needed beside the id check below: a set drops repeats, so an entry shown twice
    // would go unseen there. Sixty rows with sixty different ids mean each is shown once.
    QCOMPARE(host.shownRows()->rowCount(), 60);
    QSet<int> shown;
    for (int r = 0; r < host.shownRows()->rowCount(); ++r)
        shown.insert(host.shownRows()->index(r, 0).data(kIidRole).toInt());
    QCOMPARE(shown, storedIds());
    QVERIFY(!undoButton->isVisible());
    if (change == QLatin1String("update") || change == QLatin1String("add")) {
        // Undoing a save writes the old fields back to the same record, or removes the added one,
        // so the ids must be exactly those from before.
        QCOMPARE(storedIds(), idsBefore);
        QCOMPARE(statusText(host), T("IDS_STR_UNDO_DONE"));
    } else {
        // Restored entries come back with new ids; the first of them is selected.
        const QModelIndexList selected = host.listView()->selectionModel()->selectedRows();
        QCOMPARE(selected.size(), 1);
        // An id that was not in the store before shows that the selected row is a restored entry
        // and not one that had been left alone.
        QVERIFY(!idsBefore.contains(selected.first().data(kIidRole).toInt()));
        QCOMPARE(selected.first().data(kTitleRole).toString(), firstDeleted);
        QCOMPARE(host.shownText(QStringLiteral("CalendarUIPlugin_CalendarUIDetail_Title")),
                 selected.first().data(kTitleRole).toString());
        // The arrow keys go on from there, not from where the list was before.
        const int at = selected.first().row();
        // From row 3 Down must lead to row 4. On the last row, 59, there is nothing below, so Up
        // is pressed and row 58 expected.
        host.key(host.listView(), at + 1 < 60 ? Qt::Key_Down : Qt::Key_Up);
        const QModelIndexList next = host.listView()->selectionModel()->selectedRows();
        QCOMPARE(next.size(), 1);
        QCOMPARE(next.first().row(), at + 1 < 60 ? at + 1 : at - 1);
    }
    // One level: a second undo has nothing left to do.
    QVERIFY(pressUndo(host, true));
    QVERIFY(host.settle());
    QCOMPARE(statusText(host), T("IDS_STR_UNDO_NOTHING"));
    QCOMPARE(contents(ScenarioHost::store()), contents(before));
}

void TestScenarioUndo::nothingToUndo()
{
    ScenarioHost host;
    QVERIFY(host.start(10));
    const QList<StoredRecord> before = ScenarioHost::store();
    QVERIFY(pressUndo(host, true));
    QVERIFY(host.settle());
    QCOMPARE(statusText(host), T("IDS_STR_UNDO_NOTHING"));
    QVERIFY(!host.widget(QStringLiteral("StatusBarMgrPlugin_ButtonAction"))->isVisible());
    QCOMPARE(contents(ScenarioHost::store()), contents(before));
    // The refusal is a line in the status bar and must not open a message box.
    QVERIFY(host.prompts().isEmpty());
}

void TestScenarioUndo::phoneChangedDropsTheUndo()
{
    ScenarioHost host;
    QVERIFY(host.start(20));
    QVERIFY(host.clickRow(host.shownTitles().first()));
    QVERIFY(host.click(QStringLiteral("CalendarUIPlugin_ButtonCalendarDelete")));
    QVERIFY(host.settle());
    // One of the 20 is gone, so there is a real offer for the reconnection to keep.
    QCOMPARE(SimPhone_RecordCount(), 19);

    // Out and in again: the same phone, the undo stays.
    QVERIFY(host.menu(QStringLiteral("HostActionPullOut")));
    QVERIFY(host.settle());
    QVERIFY(host.menu(QStringLiteral("HostActionPlugIn")));
    QVERIFY(host.settle());
    QVERIFY(host.widget(QStringLiteral("StatusBarMgrPlugin_ButtonAction"))->isVisible());

    // Refilled: another set of entries, so the undo goes and the page says so.
    host.onNextDialog([](QDialog *dialog) {
        QWidget *field = dialog->focusWidget();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QStringLiteral("20"));
        QTest::keyClick(field, Qt::Key_Return);
    });
    QVERIFY(host.menu(QStringLiteral("HostActionReseed")));
    QVERIFY(host.settle());
    QCOMPARE(statusText(host), T("IDS_STR_UNDO_PHONE_CHANGED"));
    QVERIFY(!host.widget(QStringLiteral("StatusBarMgrPlugin_ButtonAction"))->isVisible());
    // Copied after the refill: the late undo must leave the new entries as they are and not bring
    // the old one back among them.
    const QList<StoredRecord> reseeded = ScenarioHost::store();
    QVERIFY(pressUndo(host, true));
    QVERIFY(host.settle());
    QCOMPARE(statusText(host), T("IDS_STR_UNDO_NOTHING"));
    QCOMPARE(contents(ScenarioHost::store()), contents(reseeded));
}

void TestScenarioUndo::refusedReAddsAreNamed_data()
{
    // The re-adds the phone refuses, as skips before each refusal.
    QTest::addColumn<QList<int>>("refusals");
    QTest::addColumn<QString>("message");
    // Each number is how many re-adds succeed after the previous refusal. {3} lets three through
    // and refuses the fourth; {1, 0} lets one through, then refuses the second and the third;
    // twelve zeros refuse all twelve. The messages are literal English, so the window has to start
    // in that language.
    QTest::newRow("the fourth") << QList<int>{3} << "1 entry could not be restored to the phone.";
    QTest::newRow("second and third") << QList<int>{1, 0} << "2 entries could not be restored to the phone.";
    QTest::newRow("every one") << QList<int>(12, 0) << "12 entries could not be restored to the phone.";
}

void TestScenarioUndo::refusedReAddsAreNamed()
{
    QFETCH(QList<int>, refusals);
    QFETCH(QString, message);
    ScenarioHost host;
    QVERIFY(host.start(12));
    const QList<StoredRecord> before = ScenarioHost::store();
    QVERIFY(deleteAll(host));
    QCOMPARE(SimPhone_RecordCount(), 0);

    // One fault is queued per refusal, in order, before the undo starts.
    for (int skip : std::as_const(refusals))
        SimPhone_FailCall("KOVA_CalSrv_Record_AddNew", skip, KOVA_ERR_FAILED);
    const int refused = int(refusals.size());
    const int promptsBefore = int(host.prompts().size());
    QVERIFY(pressUndo(host, false));
    QVERIFY(host.settle());
    // Cleared so that the second undo below meets a phone that accepts its re-adds.
    SimPhone_ClearFaults();
    // One message naming how many did not come back.
    QCOMPARE(host.prompts().size(), promptsBefore + 1);
    QCOMPARE(host.prompts().last().text, message);
    // Nothing restored is taken away again; those left can still be undone.
    QCOMPARE(SimPhone_RecordCount(), 12 - refused);
    QCOMPARE(host.shownRows()->rowCount(), 12 - refused);
    QCOMPARE(statusText(host),
             refused == 1 ? T("IDS_STR_ENTRY_DELETED") : T("IDS_STR_ENTRIES_DELETED").arg(refused));
    // This undo may add only the refused entries. Had it added the others again, the store would
    // hold them twice and the comparison would fail.
    QVERIFY(pressUndo(host, true));
    QVERIFY(host.settle());
    QCOMPARE(contents(ScenarioHost::store()), contents(before));
    QCOMPARE(host.shownRows()->rowCount(), 12);
}

void TestScenarioUndo::stoppedRestoreCanBeResumed()
{
    ScenarioHost host;
    QVERIFY(host.start(40));
    const QList<StoredRecord> before = ScenarioHost::store();
    QVERIFY(deleteAll(host));

    // The restore has its own progress, and its Cancel stops it at the next entry.
    SimPhone_SetLatencyMicros(4000);
    auto *bar = host.find<QProgressBar>(QStringLiteral("StatusBarMgrPlugin_ProgressBar"));
    bool pressed = false;
    // Waits for five steps so that some entries are back, then cancels. A cancel that could not be
    // pressed is tried again at the next step.
    QMetaObject::Connection hook = connect(bar, &QProgressBar::valueChanged, this, [&](int value) {
        if (!pressed && value >= 5)
            pressed = host.cancelProgress();
    });
    QVERIFY(pressUndo(host, false));
    QVERIFY(host.settle());
    disconnect(hook);
    SimPhone_SetLatencyMicros(0);
    QVERIFY(pressed);
    const int back = SimPhone_RecordCount();
    // The exact number depends on timing, so only the bounds are checked: at least the five seen,
    // and fewer than 40, or the restore was not stopped at all.
    QVERIFY2(back >= 5 && back < 40, qPrintable(QString::number(back)));
    QCOMPARE(host.shownRows()->rowCount(), back);
    // The entries still missing are offered as a deletion of their own: with 6 back, the status
    // speaks of 34 deleted.
    QCOMPARE(statusText(host), T("IDS_STR_ENTRIES_DELETED").arg(40 - back));

    // What was not reached comes back with the next undo; nothing twice.
    QVERIFY(pressUndo(host, true));
    QVERIFY(host.settle());
    QCOMPARE(contents(ScenarioHost::store()), contents(before));
    // The message counts this undo's share and not the whole: after 6 came back earlier it says
    // 34, though 40 are now in the store.
    QCOMPARE(statusText(host), T("IDS_STR_ENTRIES_RESTORED").arg(40 - back));
}

void TestScenarioUndo::theMessageFollowsTheLanguage_data()
{
    // What the user did before switching the language.
    QTest::addColumn<QString>("before");
    QTest::newRow("one deleted") << QStringLiteral("one");
    QTest::newRow("all deleted") << QStringLiteral("all");
    QTest::newRow("all deleted and undone") << QStringLiteral("undone");
    QTest::newRow("deleted, then exported") << QStringLiteral("exported");
}

void TestScenarioUndo::theMessageFollowsTheLanguage()
{
    QFETCH(QString, before);
    ScenarioHost host;
    QVERIFY(host.start(20));
    QTemporaryDir dir;
    if (before == QLatin1String("one") || before == QLatin1String("exported")) {
        QVERIFY(host.clickRow(host.shownTitles().first()));
        QVERIFY(host.click(QStringLiteral("CalendarUIPlugin_ButtonCalendarDelete")));
        QVERIFY(host.settle());
    } else {
        QVERIFY(deleteAll(host));
    }
    if (before == QLatin1String("undone")) {
        QVERIFY(pressUndo(host, true));
        QVERIFY(host.settle());
    } else if (before == QLatin1String("exported")) {
        // The export's progress takes the message's place (the export says
        // its own line elsewhere): no switch may bring the message back.
        const QString path = dir.filePath(QStringLiteral("phone.ics"));
        // Takes the place of the file dialog, so no window waits for an answer. The path is
        // captured by value, as the chooser is kept beyond this statement.
        CCalendarFileActions::SetFileChooser([path](bool, QString *) { return path; });
        QVERIFY(host.click(QStringLiteral("CalendarUIPlugin_ButtonCalendarExport")));
        QVERIFY(host.settle());
        // The chooser is shared by the whole program, so it is taken out again before the test
        // goes on.
        CCalendarFileActions::SetFileChooser({});
        QVERIFY(QFile::exists(path));
    }
    // Undo is on offer only while a deletion stands as the last thing done: not once it was
    // undone, and not once the export took its place.
    const bool offers = before == QLatin1String("one") || before == QLatin1String("all");
    // A function and not a stored text, because T() must be asked again after each switch to give
    // the words of the new language. After an export the answer is empty, meaning no visible
    // message.
    auto expected = [&] {
        if (before == QLatin1String("one"))
            return T("IDS_STR_ENTRY_DELETED");
        if (before == QLatin1String("all"))
            return T("IDS_STR_ENTRIES_DELETED").arg(20);
        if (before == QLatin1String("undone"))
            return T("IDS_STR_ENTRIES_RESTORED").arg(20);
        return QString();
    };
    QCOMPARE(statusText(host), expected());

    auto *undoButton = host.widget(QStringLiteral("StatusBarMgrPlugin_ButtonAction"));
    QVERIFY(undoButton);
    // Two switches in a row, so the message must also be translated from a language other than the
    // first.
    for (const char *language : {"th", "ar"}) {
        QVERIFY(host.menu(QStringLiteral("HostActionLanguage_") + QLatin1String(language)));
        QVERIFY(host.settle());
        QCOMPARE(statusText(host), expected());
        QCOMPARE(undoButton->isVisible(), offers);
        if (offers)
            QCOMPARE(host.shownText(QStringLiteral("StatusBarMgrPlugin_ButtonAction")), T("IDS_STR_UNDO"));
    }
    if (offers) {
        // The offer shown again still takes the change back.
        QVERIFY(pressUndo(host, false));
        QVERIFY(host.settle());
        // The count is 20 either way, up from 19 after one deletion or from 0 after deleting them
        // all.
        QCOMPARE(SimPhone_RecordCount(), 20);
    }
}

QTEST_MAIN(TestScenarioUndo)
#include "tst_scenario_undo.moc"
