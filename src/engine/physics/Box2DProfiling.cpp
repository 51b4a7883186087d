// Box2D times every step, island and time-of-impact pass with its profiling timer, which asks the
// system clock twice each time (a tenth of a busy step). The packaged library has no switch for it and
// nothing here reads its profile, so the timer's three members are defined here as doing nothing: the
// library calls them through its symbol table, and a program's own definition comes first.
#include <box2d/b2_timer.h>

b2Timer::b2Timer() {}  // NOLINT: no start time is kept

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const { return 0.0f; }
