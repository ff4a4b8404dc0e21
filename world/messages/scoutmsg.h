// Scout reports among the turn messages. A report keeps the province in
// ref[0], the units seen in val[0], the most common type and its count in
// val[1] and val[2], the second type in val[3] and its count in ref[1], and
// the observation bits of every report made on it in ref[2].
#pragma once

// The player's own report on the province (type 5), -1 when none.
int sctmsg(int player, int lnr);
// A report an ally shared with the player (type 8), -1 when none.
int sctmsg2(int player, int lnr);
// The five values of a report.
void scoutreport(int m, int *units, int *type1, int *count1, int *type2, int *count2);
// The observation bits of a report, 0 for a slot outside the table. Above 0
// the report is a detailed one.
int scoutobs(int m);
// Adds observation bits to a report; each report made on the province adds
// its own.
void addscoutobs(int m, int bits);
