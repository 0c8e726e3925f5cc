#pragma once

// The field captions that the view page and the edit form both show, so that
// the two read alike in every language.

#include "CalendarGlobal.h"

#include <QLabel>

struct CalendarFieldCaptions
{
    QLabel *title = nullptr;
    QLabel *location = nullptr;
    QLabel *start = nullptr;
    QLabel *end = nullptr;
    QLabel *allday = nullptr;
    QLabel *summary = nullptr;
    QLabel *repeat = nullptr;
    QLabel *remind = nullptr;

    void retranslate() const
    {
        title->setText(CalendarTr("IDS_STR_TITLE"));
        location->setText(CalendarTr("IDS_STR_LOCATION"));
        start->setText(CalendarTr("IDS_STR_START_TIME"));
        end->setText(CalendarTr("IDS_STR_END_TIME"));
        allday->setText(CalendarTr("IDS_STR_END_ALL_DAY_TASK"));
        summary->setText(CalendarTr("IDS_STR_SUMMARY"));
        repeat->setText(CalendarTr("IDS_STR_REPEATED"));
        remind->setText(CalendarTr("IDS_STR_REMIND"));
    }
};
