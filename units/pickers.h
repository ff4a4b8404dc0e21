// Random picks of a commander or unit among those that pass a set of
// filters. The table is walked in index order into a bounded list and one
// entry is drawn from the game generator, so the same world gives the same
// pick everywhere. Members of a mount group are never picked alone.
//
// Places: a province 1..1989; -1 any province (commanders) or anywhere
// (units); -2 (commanders) any province whose fort owner is the nation
// tested. Modes of the commander pickers: above 0 sneaking commanders pass,
// 0 they do not, below 0 neither they nor mages do.
#pragma once

int randcom(int place, int nation, int excluded, int mode);
// temporary 0 leaves out units made for one battle.
int randcom2(int place, int nation, int mode, int mnr, int temporary);
int randcom_any(int place, int nation, int mode);
// Mode -1 leaves out mages, 2 units of fixed morale.
int randenmcom(int lnr, int nation, int mode);
int randenmunit(int lnr, int nation);
int randomunit(int place, int owner, int mnr);
int randomunit2(int place, int owner, int mnr, int sneaking, int livingonly, int members);
// A random unit of the squad standing on the battlefield.
int randsquadunit(int squad);
