// The overviews of a nation's realm: the Nation Overview (a row per
// province, its sites and searches, optionally its dominion, terrain and
// recruits and the commanders there), the Magic Item Overview, the Income
// Overview and the Gold Overview; and the small icon runs they share with
// other screens.
#pragma once

// The Nation Overview: 0 on "Exit", a province whose name was clicked, or
// ~commander for a commander clicked (the turn screen goes there).
int viewnations(int nation);
// The Magic Item Overview: 0, or ~commander for a commander clicked.
int viewmagicitems(int nation);
// The Income Overview; a negative nation does nothing.
void viewincome(int nation);
// The Gold Overview, where the recruitment of the month can be undone; a
// negative nation does nothing.
void viewgold(int nation);

// The commander's status icons on the current line: hero, experience
// stars, and a troop icon per started 25 troops led (at most 4). A negative
// commander ends the program ("acs: bad cnr"), one without a unit too ("acs:
// bad unr").
void acs(int cnr);
// The same icons from the commander's experience stars and troops led,
// found before.
void acswith(int cnr, int stars, int troops);
// The nation's site-search icons of the province from x: a 10-unit column
// per path searched, its level clickable as 100 + path.
void sitesearchicons(int lnr, int nation, float x);
// count copies of a sprite side by side, each step units after the one
// before (less than size lays them over each other), then a gap to the end
// of the run; the first answers id.
void iconrun(int id, int file, int nr, int count, float size, float step);

// What the Nation Overview keeps between openings.
struct nationviewrec {
    int showcoms = 0;  // the commanders under each province
    int details = 0;   // the second line: dominion, terrain, recruits
};
extern nationviewrec nationview;
// 1 (the default): the Nation Overview keeps its province figures while
// the player only switches and filters what it shows; 0: every build asks
// the world again (the plain road, which the kept figures must match).
extern int nationviewmemo;
