/*
 * Puts up warning and question boxes by filling in the long argument list of
 * CommonUtils::ShowMessage, so that callers give just a parent, the texts and the button keys.
 */
#include "CalendarMessageBox.h"

#include "CommonUtils.h"

#include <QMessageBox>

namespace CalendarMessageBox {

namespace {
constexpr Qt::WindowFlags kOnTopFlags = Qt::Popup | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint;
constexpr Qt::WindowFlags kPlainFlags = Qt::Popup | Qt::WindowCloseButtonHint;
} // namespace

void Warn(QWidget *parent, const QString &text, Style style)
{
    // One test drives two arguments, the plain switch and the window flags, so the two cannot
    // disagree.
    const bool plain = style == PlainPopup;
    CommonUtils::ShowMessage(QMessageBox::Warning, parent, CalendarTr("IDS_CORE_PROMPT"), text,
                             QStringLiteral("IDS_CORE_OK"), QString(), QString(), plain,
                             plain ? kPlainFlags : kOnTopFlags, QString(), true, true, nullptr);
}

bool Ask(QWidget *parent, const QString &text, const QString &firstKey, const QString &secondKey,
         const QString &informativeText)
{
    const int answer = CommonUtils::ShowMessage(QMessageBox::Question, parent, CalendarTr("IDS_CORE_PROMPT"), text,
                                                firstKey, secondKey, QString(), false, kOnTopFlags, QString(), true,
                                                true, nullptr, informativeText);
    // Anything but Ok comes back as false, so false says no more than that.
    return answer == QMessageBox::Ok;
}

} // namespace CalendarMessageBox
