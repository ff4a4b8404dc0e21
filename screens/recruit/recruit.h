// Recruiting in a province and buying its defence.
#pragma once

// The recruitment screen of the province for the nation. A negative
// province or nation ends the program ("buildarmy: bad lnr").
void buildarmy(int lnr, int nation);
// The province defence screen.
void buydef(int nation, int lnr);
// count sprites of the monster type the summon code names, side by side in
// width from x, each named in its help text; a click opens its statistics.
void drawdefenders(float x, float width, int code, int count);
