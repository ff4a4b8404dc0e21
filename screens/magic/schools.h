// The schools of magic: the school screen that lists a school's spells
// level by level (browsing, viewing research and choosing a spell to
// research) and the "Magic Schools" overview that leads to it.
#pragma once

// Modes of the school screen by its threshold.
constexpr int SCHOOL_RESEARCHCHOICE = 99;  // pick a spell to research
constexpr int SCHOOL_RESEARCHVIEW = -1;    // bright up to the nation's level

// The school screen from the first level on; spells from the threshold
// level up are dimmed. In choose mode the spell chosen, else -1 when left.
// The path and kind filters stay as the player left them for the next
// opening.
int viewschool(int nation, int school, int threshold, int firstlevel, int choose);
// Forgets the school screen's filters and scroll place (a new game's
// start, and tests).
void resetschoolfilter();
// The "Magic Schools" overview (Divine too when asked); returns when left.
void viewmagic(int nation, int withdivine);

// The spells the school screen lists for the nation at one level under its
// current filters, in order (first path, then its level), into out: how
// many (at most cap).
int schoolspellsat(int nation, int school, int level, int *out, int cap);
