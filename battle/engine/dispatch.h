// What a unit does when its delay runs out: the per-tick countdown and the
// dispatcher that finishes a pending action, lets afflictions act, or
// carries out the unit's battle order.
#pragma once

// The per-tick step of one unit on the field.
void tickunit(int unr, int ticks);
// 1 when the unit could act (alive, on the field, no object, valid type).
int executeorder(int unr);
// Holds the unit for 10000 ticks when it has no delay; 1 when it did.
int idle(int unr);
// Fires at a random enemy in range (or strikes a near one); 1 when it acted.
int randomfire(int unr);
// Flies at the target (or the target squad); 1 when it acted.
int flyattack(int unr, int target, int targetsquad);
