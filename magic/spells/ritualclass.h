// Kinds of rituals, as the army summaries need them.
#pragma once

// Nonzero when the ritual acts on a distant province (its third order
// argument names the province).
int ritualclass(int spell);
