// Buying and selling province defence: a level costs its own number in
// gold (two less, at least one, where the natives like the owner), is paid
// when it is bought and paid back when it is sold again in the same month.
// The turn screen's defence screen and the computer players change the
// defence only through these calls.
#pragma once

// The highest defence the nation may raise the province to: the province's
// population caps it at 100; a nation whose dead defend its provinces has
// 100 behind a fort and at least 1 elsewhere.
int pdmax(int nation, int lnr);
// Raises the defence by up to steps levels, each paid when the gold covers
// it: the levels bought. Nothing for a nation that is not both owner and
// fort holder.
int raisepd(int nation, int lnr, int steps);
// Sells up to steps levels back, never below the defence of the month's
// start: the levels sold.
int lowerpd(int nation, int lnr, int steps);
// 1 when the natives of the province like the nation (cheaper defence).
int friendlynatives(int nation, int lnr);
