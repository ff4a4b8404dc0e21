// Unit effects: lasting (key, value) marks in the ten effect slots of a
// unit, which the attribute engine adds to the unit's other sources; the
// ageing of units with the afflictions of old age; the lasting damage of
// disease; and the rule that keeps a unit's temporary battle benefits
// consistent.
#pragma once

#include "world/tables/attrkeys.h"

// While set (the host's recruiting), ageing gives no new afflictions.
extern int recruiting;

// Modes of addunitfx.
constexpr int fx_keepmax = 0;
constexpr int fx_add = 1;
constexpr int fx_addclamp = 2;

// The slot used, -1 when nothing could be stored, 0 when an add-and-clamp
// had nothing to add.
int addunitfx(int unr, ukey key, int64_t value, int mode);
// addunitfx on the leader and up to three members of the mount group.
int addunitfx_group(int unr, ukey key, int64_t value, int mode);
int setunitfx(int unr, ukey key, int64_t value);
// Every slot holding the key keeps the key with value 0.
void clearunitfx(int unr, ukey key);
// Takes by off the effect; one that would reach 0 or less is cleared.
void lowerfx(int unr, ukey k, int64_t by);
// The years the unit really aged (negative when made younger).
int ageunit(int unr, int years, int mode);
void diseasedamage(int unr, int amount);
// 1 when the benefits were removed.
int enforceben(int unr);
