// Units and commanders made for the battle being fought: summons,
// reinforcements and province defenders, created straight into the battle
// province and placed on the field.
#pragma once

// Temporary kinds of a unit.
constexpr int TEMP_NONE = 0;
constexpr int TEMP_SUMMONED = 1;
constexpr int TEMP_DEFENDER = 3;

// One temporary unit of the summon code placed near (x, y) (x -2: not
// placed); squad -1 draws a new squad. The unit, or -1 when none was made or
// it found no place on the field.
int newtempunit(int code, int x, int y, int nation, int squad, int kind);
// count units into one squad (-1: a new one) placed near (x, y) unless x is
// -2; the last unit or -1.
int newsquadunits(int code, int nation, int count, int lnr, int squad, int x, int y);
int newsquadunits2(int code, int nation, int count, int lnr, int squad, int xp, int kind, int x, int y);
// count temporary units in a new squad of the commander; the squad or -1.
int ntu2c(int cnr, int code, int count, int kind);
// A temporary commander near (x, y) (-1, -1: the defenders' line), named
// like namesource when that is 0 or more; the commander or -1.
int newtempcom(int code, int x, int y, int nation, int namesource, int kind);
// A member of a mount group that is being broken up keeps its place on the
// field: the square (lx, ly) where the group stood when there is a place in
// its list, else near it; lx below 0 keeps it off the field.
void separateonfield(int unr, int lx, int ly);
