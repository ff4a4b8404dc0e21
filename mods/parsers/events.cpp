// The event commands: mods add new random events behind the built-in ones
// (or wipe the whole table); an event is its message, its rarity and its
// requirement and effect pairs.
#include <algorithm>
#include <cstdint>

#include "world/tables/event.h"
#include "world/tables/evtkeys.h"
#include "runtime/cmdread.h"
#include "mods/core/modbackup.h"
#include "mods/core/modcmd.h"
#include "mods/core/modwalk.h"
#include "mods/core/tableops.h"
#include "mods/parsers/parsers.h"
#include "mods/parsers/parseutil.h"
#include "runtime/log.h"
#include "runtime/platform.h"

namespace {

constexpr int firstmodevent = 3500;

// The first change of a run keeps the built-in table for the restore and
// turns every row from the end row on into a free row.
void touchevents()
{
    if (modtouch(modtab::event)) prepfreeevents();
}

int freeeventnbr()
{
    // Rows still waiting to be made free are free rows too.
    const int made = evtfreshfrom >= 0 ? evtfreshfrom : MAXEVENTS - 1;
    for (int e = firstmodevent; e < made; e++)
        if (event[e].rarity == evtrare_free) return e;
    return made < MAXEVENTS - 1 ? std::max(made, firstmodevent) : -1;
}

// The built-in data writes its events at fixed rows: "#newevent <row>" takes
// any row below the first modded one. Mods never give a number.
int newevtnbr(const modsource &m, const char *arg)
{
    const int64_t n = m.builtin ? modoptnum(arg, -1) : -1;
    if (n == -1) return freeeventnbr();
    if (n < 0 || n >= firstmodevent) {
        while (*arg == ' ') arg++;
        modfatal("Bad #newevent command [%s]", cutline(arg));
    }
    return static_cast<int>(n);
}

void clearallevents()
{
    for (int e = 0; e < MAXEVENTS; e++) clearevent(e);
    evtfreshfrom = -1;
    mystrcpy(event[MAXEVENTS - 1].text, "end", EVTTEXTLEN);
    event[MAXEVENTS - 1].rarity = evtrare_end;
}

// One requirement or effect command: the requirement rows are tried first,
// then the effect rows, each on the text that the last match left. Answers
// how much of the text the matches took.
// The built-in data also reaches the keys mods have no command for.
int keycommand(const char *p, int evt, bool builtin)
{
    int used = 0;
    modcurreset();
    modcur.cureventreq = evt;
    for (const evkeyrow &k : evreqkeys) used += modevfx(p + used, k.word, k.key, k.lo, k.hi, k.kind);
    if (builtin)
        for (const evkeyrow &k : evbuiltinreqkeys) used += modevfx(p + used, k.word, k.key, k.lo, k.hi, k.kind);
    modcurreset();
    modcur.cureventeff = evt;
    for (const evkeyrow &k : eveffkeys) used += modevfx(p + used, k.word, k.key, k.lo, k.hi, k.kind);
    if (builtin)
        for (const evkeyrow &k : evbuiltineffkeys) used += modevfx(p + used, k.word, k.key, k.lo, k.hi, k.kind);
    modcurreset();
    return used;
}

}  // namespace

void parsemodevents(const modsource &m)
{
    int evt = -1;
    modwalk(
        m, "event", evt, 0, false,
        [&](const char *p) {
            if (modcmd(p, "clearallevents")) {
                touchevents();
                clearallevents();
            } else if (modcmd(p, "newevent")) {
                touchevents();
                const int e = newevtnbr(m, p + modcmdlen);
                readyevents(e);
                if (e >= 0) clearevent(e);
                return e;
            }
            return evt;
        },
        [&](const char *p) {
            if (modcmd(p, "msg")) {
                char msg[EVTTEXTLEN];
                modquoted(p + modcmdlen, msg, sizeof msg);
                mystrcpy(event[evt].text, msg, EVTTEXTLEN);
                dbg2("  #msg event %d\n", evt);
                return modcmdlen;
            }
            if (modcmd(p, "rarity")) {
                char line[restoflinecap];
                if (getrestofline(p + modcmdlen, line) == 0) modfatal("bad rarity for event");
                event[evt].rarity = static_cast<int8_t>(modnum(p + modcmdlen) & 0xff);
                return modcmdlen;
            }
            return keycommand(p, evt, m.builtin);
        });
}
