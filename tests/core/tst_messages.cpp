/*
 * Exercises the modal and the busy message boxes of CommonUtils, with an installed responder as
 * well as with real widgets. The modal ShowMessage blocks until it is answered, so a test first
 * arms whenBoxShown and then makes the call; the timer fires inside the box's own event loop and
 * answers from there. The busy form returns at once and is inspected through busyBoxes and the
 * CommonUtils queries. Responder and busy box are state shared by the tests, so cleanup resets
 * both in between.
 */
#include "Change.h"
#include "CommonUtils.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QMovie>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <thread>

namespace {

// Acts on the next modal box as soon as it is up (the box runs its own event loop).
void whenBoxShown(std::function<void(QMessageBox *)> act)
{
    // Call this before the blocking ShowMessage, since nothing after that call runs until the box
    // closes. The timer polls every 5 ms because there is no box to connect to yet. If none
    // appears, it keeps polling and would act on a later one.
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act]() {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            // Stop before act runs: act may process events, and another tick would then act a
            // second time. Deletion is deferred because this lambda is running from the timer's
            // own signal.
            timer->stop();
            timer->deleteLater();
            act(box);
        }
    });
    timer->start();
}

// The texts are sorted so that callers can compare them with a fixed list, whatever order the box
// keeps its buttons in.
QStringList buttonTexts(const QMessageBox *box)
{
    QStringList texts;
    for (QAbstractButton *button : box->buttons())
        texts << button->text();
    texts.sort();
    return texts;
}

QList<QWidget *> busyBoxes()
{
    QList<QWidget *> boxes;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        // Hidden boxes are skipped, so one that is closed but not yet destroyed does not count.
        if (w->objectName() == QLatin1String("Core_BusyMessage") && w->isVisible())
            boxes << w;
    }
    return boxes;
}

// The smallest animated image: a 1x1 GIF.
const unsigned char kGif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00,
                              0x00, 0xff, 0xff, 0xff, 0x21, 0xf9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00,
                              0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b};

// A pop-up type with extra hints. The responder has to receive these flags unchanged, while the
// real box must still come out as a dialog.
const Qt::WindowFlags kCallerFlags = Qt::Popup | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint;

} // namespace

class TestMessages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void responder_data();
    void responder();
    void realBox_data();
    void realBox();
    void checkBoxWrittenBack();
    void parentGoneWhileOpen();
    void busyBox();
    void busyBoxFromAnotherThread();
    void busyBoxParentGone();
};

void TestMessages::initTestCase()
{
    // The tests find and compare buttons by their English text, so the keys have to resolve to
    // "OK", "Cancel" and "Delete" before any box is built.
    QVERIFY(Change::SetLanguage(QStringLiteral("en")));
}

// QtTest runs this after each test function and each data row, even when a failed check returned
// early. The responder set in responder() refers to that function's locals, so it must not stay
// installed for the next test.
void TestMessages::cleanup()
{
    CommonUtils::SetMessageResponder(nullptr);
    CommonUtils::CloseMessage();
}

void TestMessages::responder_data()
{
    QTest::addColumn<QString>("button1");
    QTest::addColumn<QString>("button2");
    QTest::addColumn<QString>("button3");
    QTest::addColumn<QStringList>("shown");
    // The value the responder hands back, which ShowMessage must return unchanged.
    QTest::addColumn<int>("answer");
    QTest::newRow("ok only") << "IDS_CORE_OK"
                             << ""
                             << "" << QStringList{"OK"} << int(QMessageBox::Ok);
    QTest::newRow("ok cancel, cancelled") << "IDS_CORE_OK"
                                          << "IDS_CORE_CANCEL"
                                          << "" << QStringList{"OK", "Cancel"} << int(QMessageBox::Cancel);
    QTest::newRow("three buttons") << "IDS_CORE_OK"
                                   << "IDS_CORE_CANCEL"
                                   << "IDS_CORE_DELETE" << QStringList{"OK", "Cancel", "Delete"}
                                   << int(QMessageBox::No);
    // Three empty keys still produce one button text, "OK", while the request itself keeps the
    // empty keys.
    QTest::newRow("no button gets OK") << ""
                                       << ""
                                       << "" << QStringList{"OK"} << int(QMessageBox::Ok);
    QTest::newRow("unknown key shown as is") << "IDS_CORE_NOPE"
                                             << ""
                                             << "" << QStringList{"IDS_CORE_NOPE"} << 0;
}

void TestMessages::responder()
{
    QFETCH(QString, button1);
    QFETCH(QString, button2);
    QFETCH(QString, button3);
    QFETCH(QStringList, shown);
    QFETCH(int, answer);

    QWidget parent;
    MessageRequest seen;
    int calls = 0;
    // With a responder installed the call is answered here, so this test needs no whenBoxShown.
    // The request is copied into seen because it is checked after the call has returned.
    CommonUtils::SetMessageResponder([&](const MessageRequest &request) {
        seen = request;
        ++calls;
        return answer;
    });
    // The counter runs on across tests and data rows, so only the difference is checked.
    const int before = CommonUtils::ModalMessageCount();
    const int result =
        CommonUtils::ShowMessage(QMessageBox::Question, &parent, QStringLiteral("Notice"), QStringLiteral("Delete it?"),
                                 button1, button2, button3, false, kCallerFlags, QString(), true, true, nullptr);
    QCOMPARE(result, answer);
    QCOMPARE(calls, 1);
    // A message answered by the responder counts just like one shown on screen.
    QCOMPARE(CommonUtils::ModalMessageCount(), before + 1);
    QCOMPARE(seen.icon, QMessageBox::Question);
    QCOMPARE(seen.parent, &parent);
    QCOMPARE(seen.title, QStringLiteral("Notice"));
    QCOMPARE(seen.text, QStringLiteral("Delete it?"));
    QCOMPARE(seen.button1, button1); // keys as the caller gave them
    QCOMPARE(seen.button2, button2);
    QCOMPARE(seen.button3, button3);
    QCOMPARE(seen.buttonTexts, shown);
    QCOMPARE(seen.flags, kCallerFlags);
}

void TestMessages::realBox_data()
{
    QTest::addColumn<int>("press"); // button index, or -1 for Escape
    QTest::addColumn<int>("expected");
    QTest::newRow("first") << 0 << int(QMessageBox::Ok);
    QTest::newRow("second") << 1 << int(QMessageBox::Cancel);
    QTest::newRow("third") << 2 << int(QMessageBox::No);
    // Escape must give the Cancel value even though a third button follows Cancel.
    QTest::newRow("escape") << -1 << int(QMessageBox::Cancel);
}

void TestMessages::realBox()
{
    QFETCH(int, press);
    QFETCH(int, expected);

    QWidget parent;
    parent.show();
    QStringList texts;
    bool plain = false;
    // Starts as something other than Qt::Dialog, so the check below fails if the action never ran.
    Qt::WindowType type = Qt::Widget;
    Qt::WindowFlags flags;
    // Capturing locals by reference works because ShowMessage does not return before the box is
    // closed, so they are still alive when the timer fires.
    whenBoxShown([&](QMessageBox *box) {
        texts = buttonTexts(box);
        plain = box->textFormat() == Qt::PlainText;
        type = box->windowType();
        flags = box->windowFlags();
        // Has to return here, because -1 is no valid index for the list below.
        if (press < 0) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        // Turns the index into a text and clicks by text, so the order of box->buttons() does not
        // matter: press 1 gives "Cancel", for which QMessageBox::Cancel is expected.
        const QString wanted = QStringList{"OK", "Cancel", "Delete"}.at(press);
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == wanted)
                button->click();
        }
    });
    const int result = CommonUtils::ShowMessage(QMessageBox::Question, &parent, QStringLiteral("Notice"),
                                                QStringLiteral("<b>x</b>"), QStringLiteral("IDS_CORE_OK"),
                                                QStringLiteral("IDS_CORE_CANCEL"), QStringLiteral("IDS_CORE_DELETE"),
                                                false, kCallerFlags, QString(), true, true, nullptr);
    QCOMPARE(result, expected);
    QCOMPARE(texts, (QStringList{"Cancel", "Delete", "OK"}));
    QVERIFY(plain);             // a text from the phone is never rendered as markup
    QCOMPARE(type, Qt::Dialog); // not a pop-up that a stray click would close
    // A title and a close button, nothing to minimise or maximise.
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    // CustomizeWindowHint turns off the default title bar hints, so title and close button have to
    // be requested explicitly.
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
}

// The caller's structure goes in by pointer and carries data both ways: its text labels the check
// box, and the state at closing is stored back in it. It therefore has to live until ShowMessage
// returns.
void TestMessages::checkBoxWrittenBack()
{
    _stCheckBoxInfo info;
    info.text = QStringLiteral("Do not ask again");
    info.checked = false;
    QString label;
    whenBoxShown([&](QMessageBox *box) {
        QVERIFY(box->checkBox());
        label = box->checkBox()->text();
        box->checkBox()->setChecked(true);
        // The box was given a single button key, so the first button is the one that closes it.
        box->buttons().first()->click();
    });
    CommonUtils::ShowMessage(QMessageBox::Information, nullptr, QStringLiteral("t"), QStringLiteral("x"),
                             QStringLiteral("IDS_CORE_OK"), QString(), QString(), true, Qt::WindowFlags(), QString(),
                             true, true, &info);
    QCOMPARE(label, info.text);
    QVERIFY(info.checked);
}

void TestMessages::parentGoneWhileOpen()
{
    // On the heap because the action deletes it while the box is open; it must not be deleted
    // again afterwards.
    auto *parent = new QWidget;
    parent->show();
    whenBoxShown([parent](QMessageBox *) { delete parent; });
    const int result = CommonUtils::ShowMessage(QMessageBox::Warning, parent, QStringLiteral("t"), QStringLiteral("x"),
                                                QStringLiteral("IDS_CORE_OK"), QStringLiteral("IDS_CORE_CANCEL"));
    // 0 equals QMessageBox::NoButton, so the caller can tell a vanished parent from an answer.
    QCOMPARE(result, 0);
}

void TestMessages::busyBox()
{
    QTemporaryDir dir;
    const QString gif = dir.filePath(QStringLiteral("refresh.gif"));
    {
        // The inner scope closes the file, so its bytes are on disk before the box loads the
        // image.
        QFile file(gif);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char *>(kGif), sizeof kGif);
    }
    QWidget parent;
    parent.show();
    const int before = CommonUtils::BusyMessageCount();

    // This overload does not block: the checks below run while the box is still up.
    CommonUtils::ShowMessage(&parent, QStringLiteral("Reading <i>calendar</i>"), gif, 0);
    QVERIFY(CommonUtils::IsBusyMessageShown());
    // The text is reported exactly as given, tags included.
    QCOMPARE(CommonUtils::BusyMessageText(), QStringLiteral("Reading <i>calendar</i>"));
    QCOMPARE(busyBoxes().size(), 1);
    auto *image = busyBoxes().first()->findChild<QLabel *>(QStringLiteral("Core_BusyMessage_Image"));
    QVERIFY(image && image->movie() && image->movie()->isValid());

    // A second one replaces the first; a missing image leaves only the text.
    CommonUtils::ShowMessage(&parent, QStringLiteral("Deleting"), dir.filePath(QStringLiteral("none.gif")), 0);
    // Counts the busy messages shown so far, not those open now: two more than before, with one
    // box visible.
    QCOMPARE(CommonUtils::BusyMessageCount(), before + 2);
    QCOMPARE(busyBoxes().size(), 1);
    QVERIFY(!busyBoxes().first()->findChild<QLabel *>(QStringLiteral("Core_BusyMessage_Image")));
    auto *text = busyBoxes().first()->findChild<QLabel *>(QStringLiteral("Core_BusyMessage_Text"));
    QVERIFY(text);
    QCOMPARE(text->text(), QStringLiteral("Deleting"));

    CommonUtils::CloseMessage();
    QVERIFY(!CommonUtils::IsBusyMessageShown());
    QCOMPARE(busyBoxes().size(), 0);
    CommonUtils::CloseMessage(); // closing twice is harmless
    QVERIFY(!CommonUtils::IsBusyMessageShown());
}

void TestMessages::busyBoxFromAnotherThread()
{
    QWidget parent;
    // The GUI thread sits in join() and processes no events meanwhile, so ShowMessage must not
    // wait for it when called from a worker; otherwise both threads would block for good.
    std::thread worker([&parent]() { CommonUtils::ShowMessage(&parent, QStringLiteral("From the worker"), {}, 0); });
    worker.join();
    // QTRY_VERIFY runs the event loop while it waits, which gives the GUI thread the chance to
    // build the box the worker asked for.
    QTRY_VERIFY(CommonUtils::IsBusyMessageShown());
    QCOMPARE(CommonUtils::BusyMessageText(), QStringLiteral("From the worker"));
    std::thread closer([]() { CommonUtils::CloseMessage(); });
    closer.join();
    QTRY_VERIFY(!CommonUtils::IsBusyMessageShown());
}

void TestMessages::busyBoxParentGone()
{
    auto *parent = new QWidget;
    CommonUtils::ShowMessage(parent, QStringLiteral("Reading"), {}, 0);
    QVERIFY(CommonUtils::IsBusyMessageShown());
    delete parent;
    // Checked without running the event loop, so the state must be right as soon as the parent is
    // gone.
    QVERIFY(!CommonUtils::IsBusyMessageShown());
    // Closing must also cope with a box that was destroyed along with its parent.
    CommonUtils::CloseMessage();
}

// Creates the QApplication that widgets need, then runs the private slots in the order of their
// declaration.
QTEST_MAIN(TestMessages)
#include "tst_messages.moc"
