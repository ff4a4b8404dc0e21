// The small event lookups the other subsystems use: values by occurrence
// and rows found by text or by identifier (the standing world event is
// ggea, world/game/calendar.h). Every lookup by event number answers the
// default for event 0 or less, so row 0 is never inspected through them.
#pragma once

#include <cstdint>

// The value of the n-th (from 0) effect (requirement) with the key, else def.
int64_t evteffn(int evt, int key, int64_t def, int n);
int evtreqn(int evt, int key, int def, int n);
// 1 when some effect of the event has both the key and the value.
int evteffhas(int evt, int key, int64_t value);
// The first row whose text begins with the text, -1 when none.
int eventbytext(const char *text);
// The first row carrying the identifier effect with that value, -1 when none.
int eventbyid(int64_t id);
