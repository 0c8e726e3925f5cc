// Device events of the simulated phone. Events are queued and delivered by
// the simulator's own thread, never on the caller's, in the order raised.
// Routing, one list per SDK service: 6014 goes to the device-init callbacks,
// 6016 and 6630 to the device-manager callbacks, anything else to the
// calendar-service callbacks; so an event reaches a client that registered
// one function with all three services once.
#ifndef SIM_EVENTS_H
#define SIM_EVENTS_H

#include "KovaSdk.h"

namespace sim {

enum class CallbackList { DevInit = 0, DevMgr = 1, CalSrv = 2 };

int registerCallback(CallbackList list, KOVA_EVENT_CALLBACK cb);
// Fails for a callback that is not registered. Once it returns (off the event
// thread), the callback is neither running nor called again.
int unregisterCallback(CallbackList list, KOVA_EVENT_CALLBACK cb);

void raiseEvent(int event);
// Blocks until every event raised before the call has been delivered; returns
// at once on the event thread itself.
void waitEventsDelivered();

} // namespace sim

#endif
