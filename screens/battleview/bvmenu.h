// The battle view's menu window and its unit overview.
#pragma once

// The "Battle View" menu: 1 closed, 2 the player quits the replay.
int batviewmenu();

// The "Unit Overview" of the battle: every unit that took part, sortable
// by its columns.
void unitoverview();

// The overview's rows: at most cap (and at most 5000) units of the battle,
// sorted by column (1 type, 2 owner, 3 hit points, 4 fatigue, 5
// experience); comonly keeps commanders, allplaces takes every unit that
// stands anywhere. The rows found.
constexpr int OVERVIEWMAX = 5000;
int overviewrows(int *out, int cap, int column, int comonly, int allplaces);
// The status a row shows ("dead", "retreated", "lost in the void", ...),
// "" for a living unit on the field; its help text into tip.
const char *overviewstatus(int unr, char *tip, int tipsize);
