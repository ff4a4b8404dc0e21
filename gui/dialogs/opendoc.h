// Opening a document or a folder with the desktop's own opener, the program
// the desktop uses for a file of that kind.
#pragma once

// The desktop's opener: "xdg-open", found on PATH.
extern const char *docopener;

// Starts the opener on the path (environment references expanded first).
// The opener runs detached, with the path as its one argument: no shell
// ever sees it. 1 started; -1 when it could not be started (logged).
int opendoc(const char *path);
// The same for a folder, which opens in the desktop's file manager.
int openfolder(const char *path);
