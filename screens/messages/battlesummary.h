// The battle report: who fought whom, and for each side the creatures that
// took part, what they killed and what was lost.
#pragma once

// The "Battle Summary" of a battle: 0 back, 1 goto the battle's province, 2
// next message, 3 previous message. With a message number the seed is the
// message's; -1 shows the battle of the seed alone. The province is where it
// was fought. A message number past the table ends the program.
int readvcrmsg(int nation, const char *gamename, int msgnbr, int seed, int lnr);

// Adds one side's table (the counts of the start slot against the end
// slot) to the box being built, and its plain text to the copy buffer.
void battlesummarytable(float width, int start, int end);
// Shows a creature and the shape it takes when hurt as one row: their
// counts are added into the first form. Answers the pair's total count.
int foldnextform(int start, int end);
// Adds up the rows of creature types of the same name on one side. Answers
// the number of commanders and units of the pair.
int foldsamename(int start, int end);
// The place a scene map stands for ("library.zemp" the library); any other
// name as it is. The text lives in a buffer the next call overwrites.
const char *scenename(const char *file);
// The summary's box as the screen shows it first, without waiting (for
// pictures).
void battlesummarybox(int nation, const char *gamename, int msgnbr, int seed, int lnr);
// The plain text of the tables of the box last built.
const char *battlesummarytext();
