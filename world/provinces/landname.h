// A province's name as a nation knows it.
#pragma once

// "no land" outside 0..1989; "%s (%d)" with the province number, or the
// name alone with plain set; "???" for a nation that has not learnt it. The
// text lives in a ring of eight buffers.
const char *landname(int lnr, int nation, int plain);
// "%s (lnr %d)" for logs; "??? (lnr %d)" past the loaded map.
const char *landdebugname(int lnr);
