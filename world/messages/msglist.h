// What the turn screen asks of a nation's turn messages: how many the
// message list would show, and the date line of a month.
#pragma once

// Messages the nation receives (its own, those to everybody and those to its
// team), without the scout reports (5 and 8) and the replies to proposals
// (6), which the list never shows. A nation outside 0..499 ends the program.
int nbrofmsg(int nation);

// "Early Spring in the year 0 of the ascension wars" and so on; -1 the
// current turn, below that the wars' undated past. The text lives in a
// buffer that the next call overwrites.
const char *datestr(int turnnbr);
