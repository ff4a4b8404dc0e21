// The files a mod uses besides itself (sprites, flags, icons and samples),
// as the mod names them: what the error check looks at and what a network
// client fetches with the mod.
#pragma once

constexpr int MAXDATAFILES = 5000;
constexpr int DATAFILELEN = 512;
// The list bmpl fills, paths relative to the mod's folder as written;
// ndatafiles is the highest index in use (-1 empty).
extern char datafiles[MAXDATAFILES][DATAFILELEN];
extern int ndatafiles;

// Lists the data files the mod file names: 1 when the file was read, 0
// when it does not exist.
int bmpl(const char *modfile);
// The same keeping names that are empty once their blanks are cut (the
// error check reports them; a download has nothing to fetch for them).
int bmplkeep(const char *modfile, int keepempty);
