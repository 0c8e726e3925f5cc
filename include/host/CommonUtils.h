#pragma once

#include "CoreGlobal.h"

#include <QDate>
#include <QFont>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTime>

#include <functional>

class QWidget;

struct _stCheckBoxInfo
{
    QString text;
    bool checked = false;
};

using LETTER_STYLE = int;

// Everything a modal message box was asked to show; handed to the responder.
struct MessageRequest
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget *parent = nullptr;
    QString title;
    QString text;
    QString button1; // keys, untranslated
    QString button2;
    QString button3;
    QStringList buttonTexts; // the non-empty buttons as the box would show them, translated
    bool bDefault = false;
    Qt::WindowFlags flags;
    QString checkText;
    QString informativeText; // shown under the text
};

class CORE_EXPORT CommonUtils
{
public:
    // Modal box. The button keys are translated here (context "Core"); returns
    // QMessageBox::Ok (0x400) for the first button, QMessageBox::Cancel for the
    // second and QMessageBox::No for the third, or 0 when the box was closed
    // otherwise. Escape answers as the second button when there is one. With no
    // button key at all the box gets an "IDS_CORE_OK" button. Enter answers as
    // the first button; bDefault is only passed on to the responder. The window
    // type in flags is ignored (a box is always a dialog), its hints are kept;
    // texts are shown as plain text. A check box is shown when checkBoxInfo is given and checkText (or its
    // text) is not empty; its final state is written back. bFlag1 and bFlag2 are
    // reserved. Called off the GUI thread, or without a QApplication, no box can
    // be shown: it is logged and answers 0 (the responder is still asked).
    static int ShowMessage(QMessageBox::Icon icon, QWidget *parent, const QString &title, const QString &text,
                           const QString &button1 = QStringLiteral("IDS_CORE_OK"), const QString &button2 = QString(),
                           const QString &button3 = QString(), bool bDefault = false,
                           Qt::WindowFlags flags = Qt::WindowFlags(), const QString &checkText = QString(),
                           bool bFlag1 = true, bool bFlag2 = true, _stCheckBoxInfo *checkBoxInfo = nullptr,
                           const QString &informativeText = QString());
    // Non-modal busy box with an animated image (shown when the file can be
    // played); replaces one already shown. flag is reserved. From another
    // thread both calls are carried out on the GUI thread.
    static void ShowMessage(QWidget *parent, const QString &text, const QString &iconPath, int flag);
    static void CloseMessage();

    // Seam for tests and scripted hosts: when set, ShowMessage(modal) calls it
    // instead of showing a box and returns its answer.
    using MessageResponder = std::function<int(const MessageRequest &)>;
    static void SetMessageResponder(MessageResponder responder);
    static int ModalMessageCount();   // modal boxes asked for since start
    static bool IsBusyMessageShown(); // a busy box is open (GUI thread)
    static QString BusyMessageText(); // text of the open (or last) busy box (GUI thread)
    static int BusyMessageCount();    // busy boxes opened since start

    // INI settings, "[group] key=value"; empty when not stored. Thread-safe.
    static QString GetSettings(const QString &group, const QString &key);
    static void SetSettings(const QString &group, const QString &key, const QString &value);
    // Empty: "host.ini" under QStandardPaths::AppConfigLocation.
    static void SetSettingsFile(const QString &path);
    static QString SettingsFile();

    static bool IsShuttingDown();
    static void SetShuttingDown(bool shuttingDown);
    static void ThreadCountInc();
    static void ThreadCountDec(); // never below 0 (an unbalanced call is logged)
    static int ThreadCount();

    // Stored texts are UTC, "yyyyMMddThhmmssZ", exactly 16 characters. Both
    // fill the UTC date / time and return false (leaving the out-parameter
    // untouched) on unreadable text: wrong length, no 'T' at 8 or 'Z' at 15,
    // a non-digit, or a date or time that does not exist (the whole moment is
    // checked by both).
    static bool GetDateFromString(const QString &text, QDate &date);
    static bool GetTimeFromString(const QString &text, QTime &time);
    // Display text in local time, "yyyy-MM-dd hh:mm"; empty for unreadable text.
    static QString GetDateTimeStringFromString(const QString &text);
    // Local date and time of a UTC moment, as QDateTime::toLocalTime gives them.
    static bool UtcToLocal(const QDate &date, const QTime &time, QDate &localDate, QTime &localTime);

    // Measured with the widget's font (the application font when null).
    static QString GetElidedText(QWidget *widget, const QString &text, int width, Qt::TextElideMode mode);
    // Font of a letter style, in a family installed on this machine:
    // 0 body text (12 px), 1 bold body, 2 caption (14 px bold), 3 small (11 px),
    // 4 large (13 px), 5 list rows (12 px). Other numbers give style 0.
    static QFont getLetterForm(LETTER_STYLE style);
};
