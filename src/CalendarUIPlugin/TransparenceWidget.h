#pragma once

// The grey overlay: darkens what lies under it by 20 % black and swallows
// double clicks.

#include "CalendarGlobal.h"

#include <QWidget>

class CALENDARUI_EXPORT TransparenceWidget : public QWidget
{
    Q_OBJECT
public:
    explicit TransparenceWidget(QWidget *parent = nullptr);

    // Fits the overlay to the parent: all of it, or without the top 29 and the
    // bottom 59 pixels.
    void UpdateDispalyRect(bool bWhole);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
