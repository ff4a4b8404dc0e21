// The month's turn messages on the screen: the list that opens every month,
// one message read whole, and the jumps from a message to what it is about.
#pragma once

// The "Messages" list of the nation: the message whose goto set a target
// for the turn screen (gotoland or gotocom), or -1 when the player left
// with "Exit". A nation outside 0..499 ends the program.
int viewmsgs(int nation, const char *gamename);
// One message: 0 back to the list (also after answering a proposal), 1
// goto, 2 next message, 3 previous message, 4 goto the targeted province.
// A number outside the table ends the program.
int readmsg(int nation, const char *gamename, int msgnbr);
// Acts on what message n is about: mode 0 its main target (a battle report
// replays its battle), 1 a battle report's province, 2 the province a
// commander's ritual aimed at. A negative number with a seed replays that
// battle alone.
void gotomsg(int nation, const char *gamename, int n, int seed, int mode);
// The draw callback of a message's map preview: the province's part of the
// map in the square.
void msgmappreview(float x, float y, float w, float h, int lnr);
// The list's box as the screen shows it, without waiting (for pictures).
void msglistbox(int nation);
// The province a message shows a preview of, -1 none.
int msgpreviewprov(int m);
