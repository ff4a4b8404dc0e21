// The inside of ritual resolution: the values one casting works with, shared
// by the dispatch and the handlers of each family, and the few helpers they
// all use to write the ritual message and reach their target.
#pragma once

#include <cstdint>

#include "world/tables/attrkeys.h"

// One spell of a ritual chain as the handlers see it. The message and the
// ritual target province belong to the whole chain; the rest is worked out
// anew for each spell.
struct ritualcast {
    int cnr = -1;      // the caster
    int snr = -1;      // the spell being resolved
    int unr = -1;      // the caster's unit
    int nation = -1;   // the casting nation
    int lnr = -1;      // the caster's province as this spell starts
    int level = 0;     // the caster's level in the spell's first path
    int bonus = 0;     // his ritual-master bonus in that path
    int cost = 0;      // gems the ritual costs him
    int paid = 0;      // gems paid, at least the cost
    int extra = 0;     // paid beyond the cost; 0 for a follow-up spell
    int strength = 0;  // the spell's damage value grown with the caster
    int count = 0;     // its effect count grown with the caster
    int pen = 0;       // penetration against magic resistance
    int64_t damage = 0;  // the spell's raw damage value
    int *msgslot = nullptr;  // the ritual message, -1 none
    int *target = nullptr;   // the ritual target province, -1 none
};

// What a handler leaves for the dispatch: go on with the after-effects, or
// end the whole call at once.
enum ritualend : int { rit_go = 0, rit_abort = 1 };

// Spell attribute `key` of the spell being resolved.
int64_t rattr(const ritualcast &r, int key);
// Appends printf-style text to the ritual message (nothing when there is
// none); the text is always cut to fit.
void ritline(const ritualcast &r, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
// A new turn message of the type about ref for the nation (-2 everyone)
// with the text; its slot, -1 when the nation is none or the table is full.
int rittell(int nation, int type, int ref, const char *fmt, ...) __attribute__((format(printf, 4, 5)));
// The common target test of rituals that reach another province: the host
// order's target must be a province 1..highest and pass its domes, which may
// move it. The province reached (recorded as the ritual target), or -1.
int rittarget(ritualcast &r);
// The same for a target province already chosen.
int ritreach(ritualcast &r, int lnr);
// The attack succeeds against the unit's magic resistance: penetration +
// 2d6 + margin is at least magic resistance + 2d6 (the victim's dice first).
bool ritpierces(const ritualcast &r, int victimunit, int margin);
// Turns the ritual message into a battle report of the battle seed about
// the province.
void ritbattlereport(const ritualcast &r, int seed, int lnr);

// The handlers of each family; each answers rit_go or rit_abort.
int ritsummon(ritualcast &r, int effect);  // summons
int ritremote(ritualcast &r, int effect);  // remote attacks and curses
int ritother(ritualcast &r, int effect);   // enchantments, travel, self, wishes
// 1 when the family answers the effect number.
bool issummoneffect(int effect);
bool isremoteeffect(int effect);
bool isothereffect(int effect);
