// The English fix-up of generated texts.
#include "runtime/english.h"

#include <cstring>

#include "runtime/strutil.h"

namespace {

int iswordchar(int c)
{
    return isletter(c) || isdigitchar(c);
}

// Does the text at p begin with the pattern, ASCII case ignored?
int startsnocase(const char *p, const char *pat)
{
    for (; *pat; p++, pat++)
        if (*p == 0 || lowerchar(*p) != lowerchar(*pat)) return 0;
    return 1;
}

int starts(const char *p, const char *pat)
{
    return strncmp(p, pat, strlen(pat)) == 0;
}

// Nouns whose singular ends in s: a count of one leaves them alone.
constexpr const char *keeps[] = {"Cyclops", "Orders", "Maladies", "Serpentis", "Solaris"};

struct phrase {
    const char *from, *to;
};

// What the singular pass cannot see: plurals whose noun is the second word
// after the one, nouns ending in -us, a verb after a subject the earlier
// rules made singular, and "lives" that the singular pass left as "live".
// Order matters: later pairs see what earlier ones wrote.
constexpr phrase phrases[] = {
    {"1 fire gems", "1 fire gem"},
    {"1 water gems", "1 water gem"},
    {"1 earth gems", "1 earth gem"},
    {"1 air gems", "1 air gem"},
    {"1 death gems", "1 death gem"},
    {"1 nature gems", "1 nature gem"},
    {"1 astral gems", "1 astral gem"},
    {"1 blood slaves", "1 blood slave"},
    {"1 Celestial Lions", "1 Celestial Lion"},
    {"1 exotic troops", "1 exotic troop"},
    {"1 Shedus", "1 Shedu"},
    {"1 Apkallus", "1 Apkallu"},
    {"1 Gurus", "1 Guru"},
    {"commander have", "commander has"},
    {"Celestial Lion have", "Celestial Lion has"},
    {"1 live", "1 life"},
};

void articlepass(char *t, int size)
{
    for (int p = 0; t[p]; p++) {
        if (t[p] == '+' && t[p + 1] == '-') delchar(t, size, p);
        if (startsnocase(t + p, " a the ")) delchars(t, size, p + 3, 4);
        if (startsnocase(t + p, " the the ")) delchars(t, size, p + 5, 4);
        if (starts(t + p, " the He ")) delchars(t, size, p, 4);
        if (starts(t + p, " the She ")) delchars(t, size, p, 4);
        if (startsnocase(t + p, " a boots ")) delchars(t, size, p + 1, 2);
    }
}

void singularpass(char *t, int size)
{
    int i = 0;
    while (t[i]) {
        if (t[i] != '1' || t[i + 1] != ' ' || (i > 0 && iswordchar(t[i - 1]))) {
            i++;
            continue;
        }
        int ws = i + 2, we = ws;
        while (t[we] && t[we] != ' ') we++;
        // Longer words are told apart by their first 99 characters.
        char word[100];
        int wl = we - ws < 99 ? we - ws : 99;
        memcpy(word, t + ws, (size_t)wl);
        word[wl] = 0;
        int keep = 0;
        for (const char *k : keeps)
            if (strcmp(word, k) == 0) keep = 1;
        if (!keep && we - ws >= 2 && t[we - 1] == 's') {
            char before = t[we - 2];
            if (before >= 'a' && before <= 'z' && before != 's' && before != 'u') {
                delchar(t, size, we - 1);
                we--;
            }
        }
        if (t[we] == 0) return;
        i = we + 1;
    }
}

void phrasepass(char *t, int size)
{
    for (const phrase &ph : phrases) {
        int lf = (int)strlen(ph.from), lt = (int)strlen(ph.to);
        int len = (int)strlen(t);
        int j = 0;
        while (j <= len - lf) {
            if (starts(t + j, ph.from) && (j == 0 || !iswordchar(t[j - 1])) &&
                !iswordchar(t[j + lf])) {
                delchars(t, size, j, lf);
                insertstr(t, size, ph.to, j);
                len = (int)strlen(t);
                j += lt;
            } else {
                j++;
            }
        }
    }
}

}  // namespace

void fixtext(char *text, int size, int capitalise)
{
    if (!text || size <= 0) return;
    // A text that fills its buffer without a terminator is cut rather than
    // read past its end.
    if (!memchr(text, 0, (size_t)size)) text[size - 1] = 0;

    trim(text);
    if (capitalise && text[0] >= 'a' && text[0] <= 'z') text[0] = (char)upperchar(text[0]);
    articlepass(text, size);
    singularpass(text, size);
    if (size > 1) phrasepass(text, size);
    if (text[0] == ',') {
        delchar(text, size, 0);
        if (text[0] == ' ') delchar(text, size, 0);
    }
    rtrim(text);
    int len = (int)strlen(text);
    if (len > 0 && text[len - 1] == ',') text[len - 1] = 0;
}

void fixtext2(char *text, int capitalise)
{
    if (!text) return;
    fixtext(text, (int)strlen(text) + 1, capitalise);
}
