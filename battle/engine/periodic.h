// The steps every unit on the battlefield goes through besides acting: the
// 320-tick step (harassment fading, timed petrification, auras, clouds), the
// round step (fatigue, rage, breaking free), the 3750-tick step (clouds and
// aura blows) and the movement sample; the round change with its twilight,
// dawn and starvation; the Holy Avenger; and each side's battle-start gifts.
#pragma once

#include <cstdint>

// The step every 320 ticks.
void unitregular(int unr);
// An area effect of the unit on squares near it (strength up to 600) or on
// the whole field (above 600); the result of the last blast, -1 none.
int auraeffect(int unr, int64_t damage, int strength, int effect, uint64_t flags, int sprite, int count,
               int pen, int value);
// The squares such an area effect strikes, each handed to strike in turn
// (the draws for the next square follow the strike); how many.
int aurasquares(int unr, int strength, void (*strike)(int x, int y, void *ctx), void *ctx);
// The step once a round.
void unitround(int unr);
// The step every 3750 ticks; fighting is 1 until the battle is decided.
void unitmelee3750(int unr, int fighting);
// The movement sample every 2560 ticks.
void trackmove(int unr);
// A group leader's cloud exposure passes to its members.
void syncgroupclouds(int unr);
// The change to round r.
void newbatround(int r);
// One strike of the Holy Avenger for the side, when it has one due.
void holyavenger(int nation);
// The battle-start gifts of one side.
void sidestartfx(int nation);
