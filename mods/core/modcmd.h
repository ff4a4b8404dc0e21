// The rules every mod parser reads by: matching a command word after a '#',
// reading its argument, the open-entity registry through which the shared
// attribute readers store, and the two table-driven attribute readers.
//
// A parser walks its text one character at a time; at a '#' it tries its
// words in its fixed order with modcmd against the text after the '#'. On a
// match the argument starts at (text after '#') + modcmdlen; the walk then
// resumes behind the word (and behind a quoted argument's characters).
#pragma once

#include <cstdint>

// Length of the word the last modcmd matched, 0 after a failed match.
extern int modcmdlen;

// 1 when text (right after a '#') begins with the word and the word is not
// followed by an ASCII letter or digit: "end" matches "#end", "#end " and
// "#end_1", never "#endx" or "#end2". Trailing blanks of the word are
// ignored. Sets modcmdlen.
int modcmdword(const char *text, const char *word);
// Every parser tries its hundreds of words in turn at each '#' of every text
// the game loads, and most fail on the first or second letter: those tests
// are made here, without a call. A blank second letter may be the word's
// trailing blank, which the text need not have.
inline int modcmd(const char *text, const char *word)
{
    if (text && word && (text[0] != word[0] || (word[0] && word[1] && word[1] != ' ' && text[1] != word[1]))) {
        modcmdlen = 0;
        return 0;
    }
    return modcmdword(text, word);
}
// 1 when text begins with prefix, whatever follows: the quick look each
// parser takes at every '#' for its opening words.
inline bool modprefix(const char *text, const char *prefix)
{
    for (; *prefix; text++, prefix++)
        if (*text != *prefix) return false;
    return true;
}
// 1 when the text begins with one of the 17 words that open a monster,
// weapon, armour, item, nation, spell, name list, population type, site or
// pretender template (a prefix test: "#newmonsters" counts).
int isnewselect(const char *text);

// The text up to its first line end, at most 999 characters, for quoting the
// offending line in messages. One shared buffer, overwritten by each call.
extern char linebuf[1000];
const char *cutline(const char *text);

// The open-entity registry: -1 when no entity of the kind is open.
struct modcurrec {
    int curmonster = -1;
    int curitem = -1;
    int curspell = -1;
    int cursite = -1;
    int curnation = -1;
    int curpopdef = -1;
    int cureventreq = -1;
    int cureventeff = -1;
};
extern modcurrec modcur;
// Closes every slot (each parser run starts so).
void modcurreset();

// The nation row last selected or made by the mod being executed; -1 at
// the start of each mod.
extern int lastnewnation;

// Arguments, read from the position right after the command word.
// The leading signed decimal number of the rest of the line; 0 when the line
// does not start with one. modnum saturates at the 32-bit range.
int64_t modnum64(const char *arg);
int modnum(const char *arg);
// A quoted string on the rest of the line: its length, 0 (buf empty) when
// the line holds none.
int modquoted(const char *arg, char *buf, int size);
// A quoted name or a number: 1 with the name in buf when the line holds a
// quoted string, else 0 with the number in *num (buf empty).
int modnameornum(const char *arg, char *buf, int size, int64_t *num);

// The keyed value readers (kinds as the command tables give them).
// modevfx stores into the open site, nation, event and population-type
// lists; parsemodfx into the open monster, item and spell lists. Each
// answers the length of the matched pattern, 0 when the text is not the
// command.
int modevfx(const char *text, const char *word, int64_t key, int64_t min, int64_t max, int kind);
int parsemodfx(const char *text, const char *word, int64_t key, int64_t min, int64_t max, int kind,
               int64_t extra);
