/*
 * Switches the local time zone through TZ and tzset, skipping a zone already set.
 */
#include "FuzzSupport.h"

#include <QByteArray>

#include <cstring>
#include <ctime>

namespace FuzzSupport {

void setZone(const char *zone)
{
    static QByteArray current;
    if (current == zone)
        return;
    current = zone;
    qputenv("TZ", current);
    tzset();
}

} // namespace FuzzSupport
