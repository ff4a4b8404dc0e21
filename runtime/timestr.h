// Durations as the host's players read them: the time until the next turn
// on the server's console, its status page and the set-up screen.
#pragma once

// The duration in milliseconds as text: "%d days and %d hours" from one day
// on, "%d hours and %d minutes" from one hour on, whole minutes (rounded)
// from one minute on, else rounded seconds ("1 minute", "2 seconds"). The
// text lives in a shared buffer until the next call (main thread only).
const char *timestr(int ms);
// The same into the caller's buffer of n bytes; answers buf.
char *timestrbuf(int ms, char *buf, int n);
