#include "CalendarAlterColorStyle.h"

#include <QStyleFactory>

// The Windows style as base; QProxyStyle falls back to the application's style
// when the factory has none of that name.
CalendarAlterColorStyle::CalendarAlterColorStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))) {}

int CalendarAlterColorStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                                       QStyleHintReturn *returnData) const
{
    if (hint == QStyle::SH_ItemView_ChangeHighlightOnFocus ||
        hint == QStyle::SH_ItemView_PaintAlternatingRowColorsForEmptyArea)
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
