// A mod's text as every parser reads it: the file found by its (file,
// folder) pair, read whole, cleaned, and kept with the names that say which
// mod it is. The built-in game data is read the same way from the texts
// embedded in the program.
#pragma once

#include <cstring>

#include "runtime/cmdread.h"

constexpr int modfilecap = 100;   // file and folder names of a mod
constexpr int modlabelcap = 300;

struct modsource {
    char *text = nullptr;      // cleaned and terminated; owned
    int len = 0;               // characters before the terminator
    char file[modfilecap] = {};
    char folder[modfilecap] = {};
    // The folder that holds the file, without a trailing slash: sprite and
    // sample paths of the mod are relative to it. Empty for built-in data.
    char dir[2600] = {};
    int builtin = 0;           // 1 while the text is built-in game data
    // Where the text's '#'s stand, in order (made when the text is read):
    // every parser walks the text from one to the next.
    int *hashes = nullptr;
    int nhashes = 0;
    // What the description reader found in the text so far (every parser
    // reads its description commands through it).
    mutable descrmemo descr;
};

// 1 while the built-in game data is being read: the parsers may then select
// any row by number and take the data-only commands; nothing is copied for
// the restore, no sprite or sample is loaded.
extern int modbuiltin;
// 1 while the built-in data is read into tables still as the program image
// left them (zero past the rows marked at load), which holds only for the
// program's first read at start: the big tables then make their free rows
// only as far as the data reaches, instead of writing every row only to
// have the re-basing behind the data empty most of them again.
extern int modfreshstart;

// "folder/file" of the mod being read, or "built-in data <name>"; the fatal
// mod errors name it.
extern char modlabel[modlabelcap];

// Cleans a loaded text in place. text holds length bytes and has room for
// one more. A last line end is dropped (the text then holds one character
// less), a CR before an LF and every '$' go, tabs become blanks, and "--"
// starts a comment that runs to the end of its line. Answers the number of
// characters removed besides that last line end; the cleaned text is
// terminated.
int preparemodtext(char *text, int length);
// The cleaned length preparemodtext leaves: the terminated text's length,
// counted up to the bound (a stray zero byte in the file ends it early for
// every reader alike).
int modtextlen(const char *text, int bound);

// Where the parser at work stands: its text and the position of the '#'
// of the command at hand (the text's length once the walk has ended). The
// mod errors name that line. Null text while no walk stands anywhere.
extern const char *modplacetext;
extern int modplacepos;

// A parser's walk through m from '#' to '#': next(i) is the first '#' at or
// after position i, m.len when there is none. The walk keeps its place in
// the list of the text's '#'s, as the positions asked for only grow. Each
// step is noted as the place the mod errors name.
class modhashwalk {
public:
    explicit modhashwalk(const modsource &m)
        : text(m.text), len(m.len), first(m.hashes), last(m.hashes + m.nhashes), at(m.hashes)
    {
    }
    int next(int i)
    {
        const int n = step(i);
        modplacetext = text;
        modplacepos = n;
        return n;
    }

private:
    int step(int i)
    {
        if (!first) return scan(i);
        while (at > first && at[-1] >= i) at--;
        while (at < last && *at < i) at++;
        return at < last ? *at : len;
    }

    // A text without its list of '#'s is searched.
    int scan(int i) const
    {
        if (i >= len) return len;
        const void *p = std::memchr(text + i, '#', static_cast<size_t>(len - i));
        return p ? static_cast<int>(static_cast<const char *>(p) - text) : len;
    }
    const char *text;
    int len;
    const int *first, *last, *at;
};

// Reads the mod (file, folder) into src and cleans it; a mod that is not
// installed is the fatal mod error naming it.
void modload(const char *file, const char *folder, modsource &src);
// Reads an embedded data text in built-in mode; 0 when there is none.
int modloadbuiltin(const char *name, modsource &src);
// Reads a text from memory (tests and fuzzing); the label names it.
void modloadtext(const char *text, int length, const char *label, modsource &src);
void modrelease(modsource &src);

// Ends the program with a mod error: the message, which mod said it and,
// while a parser walks its text, on which line (counted in the file: the
// cleaning keeps every line end).
[[noreturn]] void modfatal(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
