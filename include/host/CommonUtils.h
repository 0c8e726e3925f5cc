#pragma once

#include "CoreGlobal.h"

#include <QDate>
#include <QFont>
#include <QMessageBox>
#include <QString>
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
    Qt::WindowFlags flags;
};

class CORE_EXPORT CommonUtils
{
public:
    // Modal box. The button keys are translated here; returns QMessageBox::Ok
    // (0x400) for the first button, QMessageBox::Cancel for the second and
    // QMessageBox::No for the third, or 0 when the box was closed otherwise.
    static int ShowMessage(QMessageBox::Icon icon, QWidget *parent, const QString &title, const QString &text,
                           const QString &button1 = QStringLiteral("IDS_CORE_OK"),
                           const QString &button2 = QString(), const QString &button3 = QString(),
                           bool bDefault = false, Qt::WindowFlags flags = Qt::WindowFlags(),
                           const QString &checkText = QString(), bool bFlag1 = true, bool bFlag2 = true,
                           _stCheckBoxInfo *checkBoxInfo = nullptr);
    // Non-modal busy box with an animated image; replaces one already shown.
    static void ShowMessage(QWidget *parent, const QString &text, const QString &iconPath, int flag);
    static void CloseMessage();

    // Seam for tests and scripted hosts: when set, ShowMessage(modal) calls it
    // instead of showing a box and returns its answer.
    using MessageResponder = std::function<int(const MessageRequest &)>;
    static void SetMessageResponder(MessageResponder responder);
    static int ModalMessageCount();    // modal boxes asked for since start
    static bool IsBusyMessageShown();  // a busy box is open
    static QString BusyMessageText();  // text of the open (or last) busy box
    static int BusyMessageCount();     // busy boxes opened since start

    static QString GetSettings(const QString &group, const QString &key);
    static void SetSettings(const QString &group, const QString &key, const QString &value);
    static void SetSettingsFile(const QString &path); // empty: the user's default settings

    static bool IsShuttingDown();
    static void SetShuttingDown(bool shuttingDown);
    static void ThreadCountInc();
    static void ThreadCountDec();
    static int ThreadCount();

    // Stored texts are UTC, "yyyyMMddThhmmssZ". Both fill the UTC date / time
    // and return false (leaving the out-parameter untouched) on unreadable text.
    static bool GetDateFromString(const QString &text, QDate &date);
    static bool GetTimeFromString(const QString &text, QTime &time);
    // Display text in local time, "yyyy-MM-dd hh:mm"; empty for unreadable text.
    static QString GetDateTimeStringFromString(const QString &text);

    static QString GetElidedText(QWidget *widget, const QString &text, int width, Qt::TextElideMode mode);
    static QFont getLetterForm(LETTER_STYLE style);
};
