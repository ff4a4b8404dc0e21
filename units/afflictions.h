// Lasting afflictions of units: random wounds by hit location, lost and
// regrown arms and eyes, one step of recovery and the great recovery of
// rebirth, insanity, and the return of a changed unit to its first shape.
#pragma once

// One affliction from the grave table (1 head, 2 body, 3 arm, 4 legs; any
// other location is drawn for the unit's body).
void randaffliction(int unr, int location);
// One affliction from the lesser table.
void randaffliction2(int unr, int location);
// 1 when the unit lost an arm (it had hands) or an eye (it had one left).
int loseonearm(int unr);
int loseoneeye(int unr);
// 1 when a lost arm or eye grew back.
int regrowarm(int unr);
int regroweye(int unr);
// One step of recovery: 1 when something healed. Innate afflictions never
// heal.
int healafflictions(int unr);
// n steps of recovery.
void healafflictions_n(int unr, int n);
// The great recovery of rebirth and reforming.
void bulkrecovery(int unr);
// Raises the unit's insanity by amount, less the madder it already is;
// mode 1 reaches even the immune. The amount given, 0 when immune.
int addinsanity(int unr, int amount, int mode);
// Turns a living unit back into the shape it came from.
void revertshape(int unr);
