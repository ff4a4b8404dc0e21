// Small views on a unit's state in and after a battle: its lines of the
// battle log, the clouds on its square, and the battle modifiers that
// explain one of its values in the detailed statistics box.
#pragma once

#include <cstdint>

// The unit's lines of the battle log until the player leaves; the result
// that closed the box.
int viewbattlelog(int unr);
// Builds the log box at a detail level 1..4 without waiting.
void battlelogbuild(int unr, int level);
// The "Cloud Effect Info" box of a square's cloud word; answers 1.
int cloudinfobox(int32_t clouds);
// Builds the cloud box without waiting.
void cloudinfobuild(int32_t clouds);
// The battle modifiers of the unit's province and state, one line each, in
// the section of the detailed statistics box of kind 1 (combat speed), 2
// (strength), 3 (attack) or 9 (defence).
void battlebufftext(int unr, int mnr, int kind);
