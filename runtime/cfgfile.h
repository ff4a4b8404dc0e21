// Small user-edited settings files of key="value" lines with optional
// "[section]" headers, such as the workshop settings of a map or mod
// folder. Values cannot hold a double quote; there is no escape.
#pragma once

#include <cstdio>

void cfg_writesection(FILE *f, const char *section);           // "[section]", no line break
void cfg_writekey(FILE *f, const char *key, const char *value);  // key="value" and a line feed

// The value of the key (in the section, or anywhere when the section is
// null or empty): 1 and the value cut to n - 1 characters, or 0 with the
// output empty. The key matches only as a whole key at the start of a line
// or right after a section header, followed by '=' (blanks allowed).
int cfg_readvalue(const char *path, const char *section, const char *key, char *out, int n);
// The value as a number (atoi); 0 when missing.
int cfg_readint(const char *path, const char *section, const char *key);
// The same search over a text in memory of size bytes; the text is
// terminated at size - 1 and, with a section, cut at the next section
// header. With keep set, the output is not emptied first, so a default
// placed there survives a miss.
int cfg_findvalue(char *text, int size, const char *section, const char *key, char *out, int n,
                  int keep);
