// The sprite store's files as the start-up code sees them: which file a
// number names and where its labelled blocks begin. The store itself (loading,
// textures, drawing) comes with the picture code; until then no file is
// loaded and no label is known.
#pragma once

// Makes sure sprite file `file` is loaded. Answers 1 when it is.
int fetchspr(int file, int a, int b);
// The file name of sprite file `file`, "" for a number the store has none for.
const char *sprfilename(int file);
// The number of the first sprite of label `label` in the named sprite file;
// negative when the file has no such label.
int STBN(const char *filename, int label);
