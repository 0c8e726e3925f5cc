// Modal message boxes and the non-modal busy box of the host.
#include "Change.h"
#include "CommonUtils.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QMovie>
#include <QPointer>
#include <QPushButton>
#include <QThread>

#include <atomic>
#include <mutex>

// Shows two kinds of message. The blocking ShowMessage packs its arguments into a request, lets an
// installed responder answer it, and otherwise runs a QMessageBox and turns the clicked button
// into a result code. The busy overload and CloseMessage pass their work through onGui, so other
// threads may call them, and at most one busy box is tracked at a time. The counters and the busy
// text stay readable after a message has ended.
Q_LOGGING_CATEGORY(lcCoreMessage, "core.message")

namespace {

const QString kCoreContext = QStringLiteral("Core");
const QString kOkKey = QStringLiteral("IDS_CORE_OK");

std::mutex s_responderMutex;
// Guarded by s_responderMutex; while it is empty, real boxes are shown.
CommonUtils::MessageResponder s_responder;
std::atomic<int> s_modalCount{0};

// Busy box state; touched on the GUI thread only.
QPointer<QWidget> s_busyBox;
// Not enough by itself to say that a box is visible, since the box can be destroyed with its
// parent while this stays true.
bool s_busyOpen = false;
bool s_busyHeadless = false; // "shown" without widgets (no QApplication)
QString s_busyText;
std::atomic<int> s_busyCount{0};

bool haveWidgets()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

bool onGuiThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// Runs f on the GUI thread: at once when already there, queued otherwise.
template <typename F> void onGui(F f)
{
    // Without an application object there is nothing to queue to, so f runs in the calling thread.
    // A queued f runs after the caller has gone on, so it must own copies of what it uses.
    if (onGuiThread() || !QCoreApplication::instance())
        f();
    else
        QMetaObject::invokeMethod(QCoreApplication::instance(), f, Qt::QueuedConnection);
}

QWidget *createBusyBox(QWidget *parent, const QString &text, const QString &iconPath)
{
    auto *box = new QFrame(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    box->setObjectName(QStringLiteral("Core_BusyMessage"));
    // If the window system closes the box it frees itself, and s_busyBox turns null.
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The keyboard focus stays where the user is typing.
    box->setAttribute(Qt::WA_ShowWithoutActivating);
    box->setFrameShape(QFrame::Box);
    box->setStyleSheet(QStringLiteral("#Core_BusyMessage{background:white;border:1px solid rgb(170,170,170);}"));
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(10);

    if (!iconPath.isEmpty() && QFileInfo::exists(iconPath)) {
        // Owned by the box. A file that can't be played leaves a box with the text only.
        auto *movie = new QMovie(iconPath, QByteArray(), box);
        if (movie->isValid()) {
            auto *image = new QLabel(box);
            image->setObjectName(QStringLiteral("Core_BusyMessage_Image"));
            image->setMovie(movie);
            layout->addWidget(image);
            movie->start();
        }
    }
    auto *label = new QLabel(box);
    label->setObjectName(QStringLiteral("Core_BusyMessage_Text"));
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    layout->addWidget(label);

    // The box needs its final size before it can be centred: 200 by 60 around (500, 400) puts its
    // corner at (400, 370).
    box->adjustSize();
    if (parent) {
        const QWidget *window = parent->window();
        const QPoint centre = window->mapToGlobal(window->rect().center());
        box->move(centre - QPoint(box->width() / 2, box->height() / 2));
    }
    box->show();
    return box;
}

void closeBusyBox()
{
    if (s_busyBox) {
        QWidget *box = s_busyBox.data();
        // The pointer is cleared first, so the box no longer counts as shown although deleteLater
        // frees it only when the event loop gets to it.
        s_busyBox.clear();
        box->hide();
        box->deleteLater();
    }
    s_busyOpen = false;
    s_busyHeadless = false;
}

} // namespace

// Blocks until answered and returns Ok, Cancel or No for the first, second or third button,
// whatever their texts say, or 0 when no box could be shown or it went away unanswered. With a
// responder installed, its return value is passed on unchanged.
int CommonUtils::ShowMessage(QMessageBox::Icon icon, QWidget *parent, const QString &title, const QString &text,
                             const QString &button1, const QString &button2, const QString &button3, bool bDefault,
                             Qt::WindowFlags flags, const QString &checkText, bool bFlag1, bool bFlag2,
                             _stCheckBoxInfo *checkBoxInfo, const QString &informativeText)
{
    Q_UNUSED(bFlag1)
    Q_UNUSED(bFlag2) // reserved
    ++s_modalCount;

    MessageRequest request;
    request.icon = icon;
    request.parent = parent;
    request.title = title;
    request.text = text;
    request.button1 = button1;
    request.button2 = button2;
    request.button3 = button3;
    request.bDefault = bDefault;
    request.flags = flags;
    request.checkText = checkText;
    request.informativeText = informativeText;
    // With no button text at all, the box gets a single OK button that counts as the first.
    const bool noButton = button1.isEmpty() && button2.isEmpty() && button3.isEmpty();
    // Empty texts are skipped, so positions can shift: with only button1 and button3 given,
    // buttonTexts has two entries and the second is button3.
    for (const QString &key : {noButton ? kOkKey : button1, button2, button3}) {
        if (!key.isEmpty())
            request.buttonTexts << Change::tr(key, kCoreContext);
    }

    MessageResponder responder;
    {
        // Copied under the lock but called after it is released, so a responder may itself show a
        // message or replace the responder without a deadlock.
        std::lock_guard<std::mutex> locker(s_responderMutex);
        responder = s_responder;
    }
    if (responder)
        return responder(request);

    // Widgets belong to the GUI thread. The call can't be queued as the busy box is, because the
    // caller waits for an answer.
    if (!haveWidgets() || !onGuiThread()) {
        qCWarning(lcCoreMessage) << "ShowMessage: no box can be shown here; answering 0 to" << title << text;
        return 0;
    }

    // A box is always a dialog: a pop-up window type would close it on the first click elsewhere.
    // A prompt has a title and a close button, never minimise or maximise.
    const Qt::WindowFlags hints = (flags & ~Qt::WindowType_Mask & ~Qt::WindowMinMaxButtonsHint) |
                                  Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    // On the heap and watched by a QPointer, because deleting the parent during exec() deletes the
    // box too; a box on the stack would then be destroyed twice.
    QPointer<QMessageBox> box = new QMessageBox(icon, title, text, QMessageBox::NoButton, parent, Qt::Dialog | hints);
    box->setTextFormat(Qt::PlainText);
    if (!informativeText.isEmpty())
        box->setInformativeText(informativeText);
    QPushButton *first = nullptr;
    QPushButton *second = nullptr;
    QPushButton *third = nullptr;
    if (!button1.isEmpty() || noButton)
        first = box->addButton(Change::tr(noButton ? kOkKey : button1, kCoreContext), QMessageBox::AcceptRole);
    if (!button2.isEmpty())
        second = box->addButton(Change::tr(button2, kCoreContext), QMessageBox::RejectRole);
    if (!button3.isEmpty())
        third = box->addButton(Change::tr(button3, kCoreContext), QMessageBox::NoRole);
    // Escape and the close button of the title bar then answer as the second button, so the result
    // is Cancel.
    if (second)
        box->setEscapeButton(second);
    // Enter answers as the first button: a default of Cancel would drop unsaved changes on the save prompt.
    if (QPushButton *def = first ? first : second)
        box->setDefaultButton(def);

    QCheckBox *check = nullptr;
    // An explicit checkText wins over the text in checkBoxInfo. Without checkBoxInfo there is no
    // check box, as its state could not be handed back.
    const QString checkLabel = checkText.isEmpty() && checkBoxInfo ? checkBoxInfo->text : checkText;
    if (checkBoxInfo && !checkLabel.isEmpty()) {
        check = new QCheckBox(checkLabel);
        check->setChecked(checkBoxInfo->checked);
        box->setCheckBox(check);
    }

    box->exec();
    // The parent may have gone, and the box with it, while the box was open.
    if (!box)
        return 0;
    const QAbstractButton *clicked = box->clickedButton();
    // Written back whichever button ended the box, so a caller that ignores the tick on Cancel
    // must test the result first.
    if (check && checkBoxInfo)
        checkBoxInfo->checked = check->isChecked();
    int result = 0;
    // The null test on clicked matters: buttons that were not created are null as well, and a null
    // clicked would match the first of them.
    if (clicked && clicked == first)
        result = QMessageBox::Ok;
    else if (clicked && clicked == second)
        result = QMessageBox::Cancel;
    else if (clicked && clicked == third)
        result = QMessageBox::No;
    delete box.data();
    return result;
}

void CommonUtils::ShowMessage(QWidget *parent, const QString &text, const QString &iconPath, int flag)
{
    Q_UNUSED(flag)
    QPointer<QWidget> guardedParent(parent);
    // Tells a call without a parent from one whose parent was deleted while the call was queued;
    // guardedParent is null in both cases.
    const bool hadParent = parent != nullptr;
    onGui([guardedParent, hadParent, text, iconPath]() {
        // The old box goes first, even if the new one is then refused because its parent is gone.
        closeBusyBox();
        if (hadParent && !guardedParent) {
            qCWarning(lcCoreMessage) << "busy message for a widget that is gone:" << text;
            return;
        }
        ++s_busyCount;
        s_busyText = text;
        s_busyOpen = true;
        if (!haveWidgets()) {
            s_busyHeadless = true;
            qCWarning(lcCoreMessage) << "busy message without widgets:" << text;
            return;
        }
        s_busyBox = createBusyBox(guardedParent.data(), text, iconPath);
    });
}

void CommonUtils::CloseMessage()
{
    // Takes the same queue as the busy message, so a worker that shows and then closes gets the
    // two in that order.
    onGui([]() { closeBusyBox(); });
}

void CommonUtils::SetMessageResponder(MessageResponder responder)
{
    std::lock_guard<std::mutex> locker(s_responderMutex);
    s_responder = std::move(responder);
}

int CommonUtils::ModalMessageCount()
{
    // A running total of blocking calls, including those a responder answered; it doesn't go down
    // when a box closes.
    return s_modalCount.load();
}

bool CommonUtils::IsBusyMessageShown()
{
    // A box destroyed together with its parent counts as not shown, even though nobody called
    // CloseMessage.
    return s_busyOpen && (s_busyHeadless || !s_busyBox.isNull());
}

QString CommonUtils::BusyMessageText()
{
    return s_busyText;
}

int CommonUtils::BusyMessageCount()
{
    return s_busyCount.load();
}
