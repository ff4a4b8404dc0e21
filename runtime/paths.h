// Paths as text (file-name part, folder part, extension), environment
// references in configured folders, folder listings by extension, and fresh
// file names. Both '/' and '\\' end a path component unless a function says
// otherwise; outputs are bounded by their size n and always terminated.
#pragma once

#include <cstdint>
#include <cstdio>

void strippath(const char *path, char *out, int n);   // text after the last separator
void stripext(char *name);                            // cuts the last component's extension
void dirpart(const char *path, char *out, int n);     // folder with its separator, "./" when none
void dirpart_noslash(const char *path, char *out, int n);  // without it, "." when none
int cutlastdir(char *path);
// The absolute form of the path (the working folder in front of a relative
// one, "." and ".." components resolved as text, no link followed): 1 with
// it in out, 0 when the working folder cannot be read, the result does not
// fit or size is below 1.
int fullpathname(const char *path, char *out, int size);                           // index cut at, -1 when no separator
void getext(const char *path, char *out, int n);      // from the last '.' anywhere
// 1 when the pattern is "*" or equals the extension exactly (case counts);
// a name without '.' matches only the pattern ".".
int extmatch(const char *name, const char *pattern);
// 1 when the name's extension equals ext ignoring ASCII case.
int hasext(const char *name, const char *ext);
void setext(char *path, int n, const char *ext);
void winpath(char *path, int n);
void cleanpath(char *path, int size);
// Expands a leading %NAME% from the environment (a missing variable gives
// the current folder ".") and a leading "~" from the home folder (below),
// then drops trailing separators. Without a home folder "~" stays.
void expandenvpath(char *path, int size);
// The user's home folder: HOME when it is set and not empty, else the home
// the password database gives the user. 1 with the folder in out; 0 when
// neither names an absolute folder (out then empty).
int homefolder(char *out, int size);
// 1 when the path stays inside the folder it is taken relative to: not
// absolute, not from the home folder, and no ".." anywhere.
int isrelpath(const char *path);
// 1 when a name from outside (a game, map, mod or nation name, an
// installation name) can become one component of a path: not empty, at most
// 255 characters, no separator, no "..", no control character, and not
// beginning with '.' or '~'.
int issafename(const char *name);

// Existence by listing the folder, so that the case of the name is checked
// even where the file system ignores it.
int fileexists_case(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
int fileexists_nocase(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
int direxists_case(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
// Entries passing extmatch with the pattern (or either pattern); folders
// count too; -1 when the folder cannot be listed.
int countfiles(const char *folder, const char *pattern);
int countfiles2(const char *folder, const char *pattern, const char *pattern2);
int countentries(const char *folder);
// Deletes the files (never folders) that pass the pattern and begin with
// the prefix; the number actually deleted, -1 when the folder cannot be
// listed.
int deletefilesprefix(const char *folder, const char *prefix, const char *pattern);
int deletefiles(const char *folder, const char *pattern);

// Opens the first free "folder/baseK.ext" (K = 0..9999) for binary writing
// and copies its name to out; null when none can be made. ext may be empty.
FILE *createnumbered(const char *folder, const char *base, const char *ext, char *out, int n);
// 1 when a probe file of that many bytes (whole 1000-byte blocks) could be
// written in the folder; the probe is always deleted.
int checkdiskspace(const char *folder, int64_t bytes);
