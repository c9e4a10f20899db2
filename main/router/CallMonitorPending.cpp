// Stands in until the call monitor lands: the router library's meta-object code needs its
// destructor. Weak, so the real definition wins; delete this file together with that landing.
#include "router/CallMonitor.h"

[[gnu::weak]] CallMonitor::~CallMonitor() = default;
