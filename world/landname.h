// A province's name as a nation knows it.
#pragma once

// "no land" outside 0..1989; "%s (%d)" with the province number, or the
// name alone with plain set. The text lives in a ring of eight buffers.
const char *landname(int lnr, int nation, int plain);
