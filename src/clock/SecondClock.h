#pragma once

class QTimer;

namespace lullet {

// Sets `timer` up as the program's one-second clock: one timeout a second, each a second of the
// countdown and of a rest. Whole seconds are all it needs, so it wakes the program on the second,
// together with other timers.
void makeSecondClock(QTimer& timer);

// How many milliseconds one second of the clock lasts: 1000, except in a test build whose
// environment asks for a faster clock.
int secondClockMs();

}  // namespace lullet
