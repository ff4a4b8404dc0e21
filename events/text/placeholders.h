// Event texts name the province, the gods and nations involved and the
// commander an event is about with placeholders between double hashes;
// every event text passes through this replacement before a nation reads it.
#pragma once

// Rewrites the text in place (size bytes of room). Nothing happens for a
// negative event or province or a text without "##"; otherwise the whole
// placeholder table is applied twice, drawing one number each time.
void replaceplaceholders(int evt, int lnr, int targ, char *text, int size);

