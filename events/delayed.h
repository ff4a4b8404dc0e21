// Events that wait for a later turn.
#pragma once

// Schedules event `evt` with `value` in province `lnr`, due `delay` turns
// from now. Answers the slot, or -1 when the event is -1, the province is
// below 1 or all 1000 slots wait already.
int adddelayedevent(int evt, int value, int lnr, int delay);
