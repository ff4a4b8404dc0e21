#include "startup/cmdline.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "mods/modlist.h"
#include "runtime/gamename.h"
#include "runtime/arith.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/strutil.h"
#include "runtime/exit.h"
#include "startup/options.h"
#include "world/game/settings.h"

cmdparser parser = {0, nullptr, 0, -1, 0, 0};

namespace {

const optgroup *const groups[] = {
    &generaloptions, &networkoptions, &newgameoptions, &randmapoptions,
    &graphicsoptions, &audiooptions, &testoptions,
};

bool matches(const optentry &e, const char *word)
{
    if (e.prefix) return std::strncmp(word, e.word, std::strlen(e.word)) == 0;
    return std::strcmp(word, e.word) == 0;
}

const optentry *findoption(const char *word)
{
    for (const optgroup *g : groups) {
        for (int i = 0; i < g->count; i++) {
            if (matches(g->entries[i], word)) return &g->entries[i];
        }
    }
    return nullptr;
}

void startcollecting(const optentry &e)
{
    parser.collecting = &e;
    parser.argi = 0;
    parser.pending = 1;
}

// The option word itself.
void runoption(const optentry &e, const char *word)
{
    switch (e.act) {
    case optact::store:
        *e.target = e.value;
        break;
    case optact::raise:
        (*e.target)++;
        break;
    case optact::ints:
    case optact::text:
    case optact::custom:
        if (e.onword) e.onword();
        if (e.nargs > 0) startcollecting(e);
        break;
    case optact::run:
        e.onword();
        break;
    case optact::prefixint: {
        const int v = atoival(word + std::strlen(e.word));
        if (e.target) *e.target = v;
        break;
    }
    case optact::accepted:
        break;
    }
}

// One argument of the option being collected; false ends the collection.
bool takeargument(const optentry &e, int argi, const char *word)
{
    switch (e.act) {
    case optact::ints:
        takeint(e.rule, &e.target[argi], word);
        return true;
    case optact::text:
        mystrcpy(e.text, word, e.textsize);
        return true;
    case optact::custom:
        return e.onarg(e, argi, word);
    default:
        return false;
    }
}

}  // namespace

bool readint(const char *word, int *out)
{
    const char *p = word;
    while (isspacechar(*p)) p++;
    const char *num = p;
    if (*p == '+' || *p == '-') p++;
    if (*p < '0' || *p > '9') return false;
    errno = 0;
    const long long v = std::strtoll(num, nullptr, 10);
    if (v > INT_MAX || (errno == ERANGE && v > 0)) *out = INT_MAX;
    else if (v < INT_MIN || (errno == ERANGE && v < 0)) *out = INT_MIN;
    else *out = static_cast<int>(v);
    return true;
}

int atoival(const char *word)
{
    int v = 0;
    return readint(word, &v) ? v : 0;
}

bool readfloat(const char *word, float *out)
{
    const char *p = word;
    while (isspacechar(*p)) p++;
    if (*p == '+' || *p == '-') p++;
    if (*p == '.') p++;
    // Only plain decimal numbers: no "inf", "nan" or hexadecimal forms.
    if (*p < '0' || *p > '9') return false;
    const float v = std::strtof(word, nullptr);
    if (std::isnan(v)) return false;
    *out = v;
    return true;
}

bool takeint(const numrule &r, int *target, const char *word)
{
    int v;
    if (!readint(word, &v)) return false;
    if (v < r.lo || v > r.hi) {
        if (r.err) fatal(r.err, v);
        return true;
    }
    *target = iclamp(v, r.clo, r.chi);
    return true;
}

void parseoption(const char *word)
{
    if (parser.pending) {
        parser.pending = 0;
        const optentry *e = parser.collecting;
        if (!e) return;
        const int argi = parser.argi;
        if (takeargument(*e, argi, word) && argi + 1 < e->nargs) {
            parser.argi = argi + 1;
            parser.pending = 1;
        } else {
            parser.collecting = nullptr;
        }
        return;
    }
    const optentry *e = findoption(word);
    if (!e) {
        // Ends at once, before the exit routine could have anything to
        // clean up: start-up has made nothing yet.
        std::fprintf(stderr, "unknown switch: %s\n", word);
        std::exit(1);
    }
    runoption(*e, word);
}

void feedcommandline(int argc, char **argv)
{
    for (int i = 1; i < argc; i++) {
        const char *w = argv[i];
        if (!w) continue;
        if (w[0] == '-' && w[1] == '-') {
            parseoption(w);
        } else if (w[0] == '-') {
            // One-letter options may share one word: -wT is -w -T.
            for (const char *c = w + 1; *c; c++) {
                const char letter[3] = {'-', *c, 0};
                parseoption(letter);
            }
        } else if (parser.pending) {
            parseoption(w);
        } else {
            // Cut to the field, a long name would silently open, host or
            // overwrite another game whose name starts the same way.
            if (std::strlen(w) >= sizeof settings.gamename)
                fatal("Game name too long: %.100s (at most %d characters)", w,
                      static_cast<int>(sizeof settings.gamename) - 1);
            mystrcpy(settings.gamename, w, sizeof settings.gamename);
        }
    }
}

void cmdlinefixups()
{
    progsettings &s = settings;
    // Verification and the status query are batch roads: no window, no sound.
    if (s.verifymode || s.netmode == 3) s.textonly = 1;
    if (s.textonly) s.soundmode = 0;
    if (s.fastgrx > 0) {
        s.gfxlevel = 5;
        s.bat3d = 0;
        s.batgrid = 1;
        s.filtering = 0;
        s.animback = 0;
        s.fade = 0;
        s.simpgui = 1;
    }
    // The game name becomes a folder under the saved games: refuse anything
    // that could reach outside it before a path is ever made of it.
    if (s.gamename[0] && (badgamename(s.gamename, 0, 0) || !isgamefolder(s.gamename))) fatal("Bad game name: %s", s.gamename);
}

int parsecommandline(int argc, char **argv)
{
    feedcommandline(argc, argv);
    cmdlinefixups();
    return 0;
}

void resetcmdline()
{
    parser = cmdparser{0, nullptr, 0, -1, 0, 0};
    resetsettings();
    debuglevel = 0;
    logtofile = 0;
    hem = -1;
}

int cmdlinepending()
{
    return parser.pending;
}
