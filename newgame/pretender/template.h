// Pretender templates: a god design written as template text, and a
// nation's template picked at random and laid over its random god.
#pragma once

// Writes the template text of the god's nation to the file at path, created
// anew. 1 when written; -1 for a negative commander; -2 when the file cannot
// be opened.
int sgt(int cnr, const char *path);
// A random template of the nation among its first 100; -1 when it has none
// (and for nations 0..4).
int randtemplate(int nation);
// Lays template t over the nation's god and fits the design to its budget.
void adj(int nation, int t, int cnr, int godtype);
