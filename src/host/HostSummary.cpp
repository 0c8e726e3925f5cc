/*
 * Takes all the figures first, releases the logic singleton and only then prints, good figures to
 * out and failures to err.
 */
#include "HostSummary.h"

#include "CalendarUILogic.h"
#include "PhoneSession.h"

#include <QTextStream>

int printPhoneSummary(PhoneSession &phone, QTextStream &out, QTextStream &err)
{
    CCalendarUILogic *logic = CCalendarUILogic::Instance();
    // Registered before the phone is plugged in, because setConnected() returns only after its
    // events have been delivered.
    logic->RegisterCallbacks();
    phone.setConnected(true);
    const bool available = logic->IsDevAvailable();
    const int count = logic->GetCount(0);
    int capacity = 0;
    int secondCount = 0;
    const int capacityResult = logic->GetCapacity(0, capacity, secondCount);
    CCalendarUILogic::Destroy();

    out << "store: " << phone.storePath() << Qt::endl;
    out << "phone: " << (available ? "connected" : "not ready") << Qt::endl;
    if (count >= 0)
        out << "records: " << count << Qt::endl;
    else
        err << "error: the phone's entries could not be counted" << Qt::endl;
    if (capacityResult == 0)
        out << "capacity: " << capacity << Qt::endl << "second count: " << secondCount << Qt::endl;
    else
        err << "error: the phone did not report its capacity (result " << capacityResult << ")" << Qt::endl;
    // One failed reading does not keep the others from being printed, but it is enough for exit
    // code 1.
    return available && count >= 0 && capacityResult == 0 ? 0 : 1;
}
