// The option table of the command line and the helpers its entries share.
// Private to the command-line parser (startup/cmdline.cpp and the
// options_*.cpp groups).
#pragma once

#include <climits>

// How a number argument is taken: a value outside lo..hi is ignored (the
// setting stays), or, when err is set, stops the program with err filled
// with the value; the rest is clamped to clo..chi.
struct numrule {
    int lo = INT_MIN, hi = INT_MAX;
    int clo = INT_MIN, chi = INT_MAX;
    const char *err = nullptr;
};

enum class optact : unsigned char {
    store,      // *target = value
    raise,      // *target += 1
    ints,       // nargs numbers into target[0..nargs-1] by rule
    text,       // one word, bounded copy into text
    custom,     // onword at the option word, then onarg per argument
    run,        // onword; may end the program
    prefixint,  // the rest of the word read as with atoi into *target (none: ignored)
    accepted,   // no effect
};

struct optentry;
// Takes argument argi (0-based) of the option; false stops the collection
// early (the following words are read as options or the game name again).
using arghandler = bool (*)(const optentry &e, int argi, const char *word);

struct optentry {
    const char *word = nullptr;
    bool prefix = false;       // matches any word that begins with `word`
    optact act = optact::accepted;
    int nargs = 0;
    int *target = nullptr;
    int value = 0;
    numrule rule{};
    char *text = nullptr;
    int textsize = 0;
    void (*onword)() = nullptr;
    arghandler onarg = nullptr;
};

// Constructors that keep the tables one line per option.
namespace opt {

constexpr optentry store(const char *w, int *t, int v)
{
    optentry e;
    e.word = w;
    e.act = optact::store;
    e.target = t;
    e.value = v;
    return e;
}

constexpr optentry raise(const char *w, int *t)
{
    optentry e;
    e.word = w;
    e.act = optact::raise;
    e.target = t;
    return e;
}

constexpr optentry num(const char *w, int *t, numrule r = {}, int n = 1)
{
    optentry e;
    e.word = w;
    e.act = optact::ints;
    e.nargs = n;
    e.target = t;
    e.rule = r;
    return e;
}

template <int N>
constexpr optentry text(const char *w, char (&buf)[N])
{
    optentry e;
    e.word = w;
    e.act = optact::text;
    e.nargs = 1;
    e.text = buf;
    e.textsize = N;
    return e;
}

constexpr optentry custom(const char *w, int nargs, void (*onword)(), arghandler onarg, int v = 0)
{
    optentry e;
    e.word = w;
    e.act = optact::custom;
    e.nargs = nargs;
    e.onword = onword;
    e.onarg = onarg;
    e.value = v;
    return e;
}

constexpr optentry run(const char *w, void (*fn)())
{
    optentry e;
    e.word = w;
    e.act = optact::run;
    e.onword = fn;
    return e;
}

constexpr optentry prefixint(const char *w, int *t)
{
    optentry e;
    e.word = w;
    e.prefix = true;
    e.act = optact::prefixint;
    e.target = t;
    return e;
}

constexpr optentry accepted(const char *w)
{
    optentry e;
    e.word = w;
    return e;
}

// Any value, clamped to lo..hi.
constexpr numrule clamped(int lo, int hi) { return numrule{INT_MIN, INT_MAX, lo, hi, nullptr}; }
// Value taken only inside lo..hi; outside, the setting stays.
constexpr numrule within(int lo, int hi) { return numrule{lo, hi, INT_MIN, INT_MAX, nullptr}; }
// Value taken from lo on, then clamped to lo..hi.
constexpr numrule from(int lo, int hi) { return numrule{lo, INT_MAX, INT_MIN, hi, nullptr}; }
// Value outside lo..hi stops the program with msg ("%d" gets the value).
constexpr numrule refused(int lo, int hi, const char *msg) { return numrule{lo, hi, INT_MIN, INT_MAX, msg}; }

}  // namespace opt

// The groups of the table, searched in this order; first match wins.
struct optgroup {
    const optentry *entries;
    int count;
};
extern const optgroup generaloptions, networkoptions, newgameoptions, randmapoptions,
    graphicsoptions, audiooptions, testoptions;

// Scratch values of the parser that outlive one word.
struct cmdparser {
    int pending;                 // the next word is an argument
    const optentry *collecting;  // the option taking it
    int argi;                    // which of its arguments
    int hostweekday;             // --hosttime: last weekday given, -1 none
    int teamnation;              // --team: nation of the arguments that follow
    int modsgiven;               // an --enablemod has emptied the settings file's mods
};
extern cmdparser parser;

// Numbers as the C library's "%d" reads them: leading blanks, a sign,
// digits; the rest of the word is ignored. False when there are no digits
// (the caller leaves its setting as it was). Values past the int range are
// held at its ends.
bool readint(const char *word, int *out);
// The same, with no digits giving 0 (the value after a prefix option's "=").
int atoival(const char *word);
// A decimal or exponent number; false when there is none.
bool readfloat(const char *word, float *out);
// Takes a number by rule into *target; false when the word had no digits.
bool takeint(const numrule &r, int *target, const char *word);
