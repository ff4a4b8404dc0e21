// The research phase: each nation's researchers add their points to the
// aim of its research queue, raising school levels (several in a month when
// the points pay for them) or researching single level-9 spells.
#pragma once

void hostres();
// The name of a school of magic 0..7; "Unknown school" otherwise.
const char *schoolname(int school);
// Spends a month's research points on the nation's aims, one message per
// level or spell completed.
void researchmonth(int nation, int points);
// The research points a nation earns this month.
int monthresearchpts(int nation);
