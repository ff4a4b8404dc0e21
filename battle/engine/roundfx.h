// The lasting conditions that act on a unit once a battle round (poison,
// decay, burning, plague, summoning, regeneration ...), and the head counts
// of the battle that these steps and the battle spells use.
#pragma once

// The round step of one unit; with summons 0 (a unit leaving by retreat) no
// battle summons are called and no neighbours are struck. 0 when no step
// found anything to do: the step changed nothing and drew nothing, so the
// same step again straight after does nothing either.
int roundeffects(int unr, int summons);
// 0: the keys every unit's round asks (here and in the fatigue steps of
// unitround) are read in one walk, and a unit with nothing to heal it or to
// summon is asked no further; -1: every key is asked where its step reads
// it (the plain road, for the tests that hold both equal).
extern int roundfxmode;
// Recounts the living units per nation on the battle's province (members of
// mount groups not counted).
void countfield();
// Recounts the glamour mages per nation on the battle's province.
void countmages();
// The head count of the unit's nation; 0 for a unit without nation.
int fieldcountof(int unr);
// The head count of every other nation together.
int enemycount(int unr);
// Whether the commander casts without holding back.
int castallout(int cnr);
