// The information boxes of game objects: a province's fort, a magic site
// and a magic item, each read-only, each shown until "Exit".
#pragma once

// The fort of the province as the nation sees it (forttype: the fort type
// shown). Nothing when the province has no fort holder; a negative fort
// type ends the program.
void castlebox(int nation, int lnr, int forttype);
// The site and what it does; lnr: the province it stands in, -1 none, -2
// as if in its holder's capital (every recruitment line shown). Site
// numbers above 3999 end the program.
void featbox(int site, int lnr);
// The magic item as the nation (or -1 any) sees it. Item numbers below 1
// show nothing; above 1999 end the program.
void mibox(int nation, int inr);

// The rows of the item ability table, in the order the item box lists
// them (the "end" row not counted).
int itemabilitycount();
const char *itemabilityname(int i);

// The same boxes built once without waiting (pictures and tests).
void castleboxbuild(int nation, int lnr, int forttype);
void featboxbuild(int site, int lnr);
void miboxbuild(int nation, int inr);
