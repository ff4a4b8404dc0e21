// The rules every road of pretender design obeys: what a design costs in
// design points and whether it is legal, the range of the dominion scales,
// which chassis a nation may take, and the god commander made of a chassis.
//
// godtype: 0 an ordinary pretender, 1 a team leader with disciples, 2 a
// disciple; a negative godtype asks the rule to work it out.
#pragma once

constexpr int DESIGNPOINTS = 600;    // budget of every design
constexpr int DISCIPLEPOINTS = 550;  // what a disciple's designer works with

// 2 for a disciple, 1 for a nation some other nation (5..499) names as its
// team leader, else 0.
int workoutgodtype(int nation);

// Design points of the nation's current design.
int gdp(int nation, int godtype);
// 1 when the design is illegal, 0 when it is legal or not checked (a
// gameturn of 0 or more checks nothing). Bless numbers outside the table
// make a design illegal; they never end the program.
int fg(int nation, int gameturn, int godtype);
// 1 when the god's own path levels meet every blessing's path requirement
// (or the nation has two or more god units); else -10 minus the first
// failing path.
int magpathok(int nation);
// Design points of the god's dominion strength above (or below) the base
// and of the six scales.
int domscalecost(int nation, int cnr, int basedom);
// Clamps the nation's six scales to their allowed range for the chassis.
int fsds(int nation, int mnr);
// The design's paid path levels become the god's levels 0..9.
void storedesignmagic(int nation);
// 1 when the monster type is a chassis the nation may take (nation -1: the
// rules that do not depend on the nation).
int godchassisok(int nation, int mnr, int godtype);
// A random legal chassis for the nation: types drawn until one passes
// godchassisok; 500000 refusals stop the program.
int randchassis(int nation, int godtype);
// Extra design points of a computer nation by its level.
int aidpbonus(int nation);
// Creates the nation's god commander of the chassis, off the map.
int cgu(int nation, int mnr);
// The design screen's steps: path (0..8) of the god one level up (dir 1, at
// most 10) or down (dir -1, not below the chassis's own level own), the
// paid levels following; a scale (0..5) one step towards its first-named
// side (dir 1) or its second (dir -1), within -3..3 and then held to what
// the chassis allows. Each answers the new value.
int designpathstep(int nation, int cnr, int path, int own, int dir);
int designscalestep(int nation, int mnr, int scale, int dir);
