// "Transfer Magic Resources": gems between two commanders standing together
// and, where the province has a laboratory of the nation, its treasury.
#pragma once

// The transfer box of the commander and a second one (-1: the
// highest-numbered other commander of the nation there); returns on "Exit".
void tgems(int c1, int c2);
// What one click of the box does (its result code: 100 + kind first
// commander, 200 + kind second, 300 + kind the treasury, negated for a
// right click; 3 pools everything of the first into the treasury),
// repeated times times: how many gems moved. lab is the nation whose
// treasury takes part, -1 none.
int tgemsclick(int code, int c1, int c2, int lab, int times);
