#pragma once

// The list view's style: the Windows style with highlight kept on focus loss
// and alternating stripes below the last row.

#include "CalendarGlobal.h"

#include <QProxyStyle>

class CALENDARUI_EXPORT CalendarAlterColorStyle : public QProxyStyle
{
    Q_OBJECT
public:
    CalendarAlterColorStyle();

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
};
