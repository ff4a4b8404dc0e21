// The command scan that every pass of the map reader and the map list's
// header scan share. A command is '#' and a word matched as the beginning
// of the text behind it; every '#' starts one, also inside the arguments of
// another command. After a known word the scan goes on right behind the
// word; an unknown one is stepped over a character at a time.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

struct mapscan {
    const char *text;
    int len;
    int pos = 0;
};

// The next command of the text whose word is one of words, tested in order
// (a word that begins another must come after it). Answers the word's index
// with *arg set right behind the word, or -1 at the end of the text.
int nextmapcmd(mapscan &s, std::span<const std::string_view> words, const char **arg);

// Reads up to n blank-separated decimal integers from the rest of the line
// at arg; answers how many stood there. Values beyond the int range are held
// at its ends.
int mapints(const char *arg, int n, int *out);
// One signed 64-bit decimal integer; 1 when it stood there.
int mapint64(const char *arg, int64_t *out);
// Up to n decimal fractions; how many stood there.
int mapfloats(const char *arg, int n, float *out);

// 1 for a plain file name: not empty, no folder separator, no "..", no
// control character, shorter than 256 characters.
int plainmapname(const char *name);
