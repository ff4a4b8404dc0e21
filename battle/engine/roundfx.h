// The lasting conditions that act on a unit once a battle round (poison,
// decay, burning, plague, summoning, regeneration ...), and the head counts
// of the battle that these steps and the battle spells use.
#pragma once

// The round step of one unit; with summons 0 (a unit leaving by retreat) no
// battle summons are called and no neighbours are struck. 0 when no step
// found anything to do: the step changed nothing and drew nothing, so the
// same step again straight after does nothing either.
int roundeffects(int unr, int summons);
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
