// The runner of the garrison step lists.
#include "newgame/garrisons/gstep.h"

#include <cstring>

#include "world/tables/namefind.h"
#include "newgame/population/population.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/rng.h"
#include "world/provinces/sites.h"
#include "world/tables/monster.h"
#include "world/units/unit.h"

// Interprets garrison step lists: runsteps sets up one grun and run walks the steps, turning each
// into a population call, a change to the current commander, or a jump through a block or another
// list. Nested lists go through sub and share that same grun, so a scaled strength or a drawn
// register outlives the list that set it. Steps that alter a commander act on curcom, so the step
// that makes him must come before them. Sizes and types pass through drawsize and montype on the
// way.
int garrisonmisses = 0;

namespace {

// Blocks count as well as called lists, since both run through sub. Eight levels below the
// starting list are allowed; entering a ninth is fatal, which also stops a list that calls itself
// without end.
constexpr int maxdepth = 8;  // lists calling lists: templates, variants and their repeats

struct grun {
    const gbook &book;
    int lnr;
    int a;          // the strength, as scaled so far
    int sizereg;    // the last drawn size
    int typereg;    // the last drawn type
    int depth;
};

// The linear terms are worked out from the strength at this moment. With k = ga(1, 1, 2) and
// strength 5, k is 5 / 2 + 1 = 3 dice. The reg form rolls nothing and repeats the stored size.
int drawsize(const gsize &s, grun &r)
{
    const int a = r.a;
    switch (s.die) {
    case gdie::fixed: return s.k.of(a);
    case gdie::sum: return drnsum(s.n.of(a), s.k.of(a)) + s.plus.of(a);
    case gdie::open: return drn(s.n.of(a)) + s.plus.of(a);
    case gdie::plain: return dn(s.n.of(a));
    case gdie::reg: return r.sizereg;
    }
    return 0;
}

// The monster type, or -1 (logged) when the game data has none.
int montype(const gmon &m, const grun &r)
{
    // Must come before the summon test, because gm_reg is itself below -1 and would pass for a
    // summon code.
    if (m.nr == gm_reg) return r.typereg;
    if (m.nr < -1) return m.nr;  // a summon code, resolved by the population calls
    if (m.nr > 0) {
        // The number names the row, whatever the data calls it.
        if (m.nr < monstercap && m.nr < monendrow() && monster[m.nr].name[0]) return m.nr;
    } else if (m.name) {
        // Reached only when the number is 0 or -1. A positive number whose row is missing is a
        // miss and does not fall back on the name.
        const int t = findmonster(m.name);
        if (t >= 1) return t;
    }
    garrisonmisses++;
    dbg("*** garrison: no monster called %s (%d)\n", m.name ? m.name : "", m.nr);
    return -1;
}

// The step after the one that closes the block opened at i (an end at the
// same depth); *mid gets the otherwise at the same depth, or -1.
int blockend(std::span<const gstep> s, int i, int *mid)
{
    // Counts blocks opened inside this one, so their otherwise and end are passed over. For ifpct,
    // add, otherwise, gang, end at steps 0..4, mid becomes 2 and the result is 4. A new
    // block-opening op must join the test below, or its end would close the outer block.
    int depth = 0;
    if (mid) *mid = -1;
    for (int j = i + 1; j < static_cast<int>(s.size()); j++) {
        const gop op = s[j].op;
        if (op == gop::ifpct || op == gop::ifabove || op == gop::ifd20 || op == gop::ifd10 ||
            op == gop::ifdn8 || op == gop::ifrnd || op == gop::repeat) {
            depth++;
        } else if (op == gop::otherwise && depth == 0) {
            if (mid) *mid = j;
        } else if (op == gop::end) {
            if (depth == 0) return j;
            depth--;
        }
    }
    fatal("garrison %s: open block at step %d", "list", i);
    return static_cast<int>(s.size());
}

bool havecom()
{
    return curcom >= 0 && curcom < MAXCOMS && com[curcom].unr >= 0;
}

void setpath(int p, int level)
{
    // Does nothing without a living current commander record or for an unknown path. The level is
    // then clamped to 0..127 before the cast, so a negative sum cannot wrap to a large one.
    if (!havecom() || p < 0 || p >= NPATHS) return;
    if (level < 0) level = 0;
    if (level > 127) level = 127;
    com[curcom].path[p] = static_cast<uint8_t>(level);
}

void run(std::span<const gstep> s, grun &r);

bool test(const gstep &st, grun &r)
{
    switch (st.op) {
    case gop::ifpct: return rndn(100) < st.v;
    // Strictly above: v = 30 passes for 31..99, which is 69%, where ifpct with 30 passes for 30%.
    case gop::ifabove: return rndn(100) > st.v;
    case gop::ifd20: return rndn(20) < st.size.k.of(r.a);
    case gop::ifd10: return rndn(10) < st.size.k.of(r.a);
    case gop::ifdn8: return dn(8) < r.a;
    case gop::ifrnd: return rndn(st.v) == st.v2;
    default: return false;
    }
}

void sub(std::span<const gstep> s, grun &r)
{
    fatalif(r.depth >= maxdepth, "garrison: lists nested too deep");
    r.depth++;
    run(s, r);
    r.depth--;
}

void run(std::span<const gstep> s, grun &r)
{
    const int n = static_cast<int>(s.size());
    for (int i = 0; i < n; i++) {
        const gstep &st = s[i];
        switch (st.op) {
        case gop::gang: {
            // Rolled before the types are looked up, so a missing monster does not change how many
            // dice the step uses. The same order holds for add, guards and tosquad.
            const int size = drawsize(st.size, r);
            const int leader = montype(st.m, r);
            if (leader == -1) break;
            const int troops = montype(st.m2, r);
            // Without a leader the whole step is dropped, but missing troops still leave the
            // leader, made alone with type and size 0.
            popgang(troops == -1 ? 0 : troops, leader, troops == -1 ? 0 : size, 0, r.lnr);
            break;
        }
        case gop::com: {
            const int leader = montype(st.m, r);
            if (leader != -1) popcom(leader, r.lnr);
            break;
        }
        case gop::add:
        case gop::guards:
        case gop::tosquad: {
            const int size = drawsize(st.size, r);
            const int troops = montype(st.m, r);
            if (troops == -1) break;
            if (st.op == gop::add) addunits(troops, size);
            else if (st.op == gop::guards) addbodyguards(troops, size);
            else addtosquad(troops, size);
            break;
        }
        case gop::boost:
            randcomboost(st.v);
            break;
        case gop::pathset:
            setpath(st.v, st.v2);
            break;
        case gop::pathr3: {
            // The die is part of the step, drawn with or without a commander.
            const int level = st.v2 + rndn(3);
            setpath(st.v, level);
            break;
        }
        case gop::pathadd:
            // The commander and path are checked here as well as in setpath, because the argument
            // reads the old level before setpath is entered.
            if (havecom() && st.v >= 0 && st.v < NPATHS) setpath(st.v, com[curcom].path[st.v] + st.v2);
            break;
        case gop::name:
            if (havecom()) mystrcpy(com[curcom].name, st.text, COMNAMELEN);
            break;
        case gop::item:
            additem(st.text, st.v);
            break;
        case gop::site:
            addfeatname(r.lnr, st.text);
            break;
        case gop::order:
            if (havecom()) com[curcom].comorder = static_cast<uint8_t>(st.v);
            break;
        case gop::log:
            // The text serves as the format itself, so it must suit two ints: the province, then
            // the strength as scaled so far.
            dbg(st.text, r.lnr, r.a);
            break;
        case gop::ifpct:
        case gop::ifabove:
        case gop::ifd20:
        case gop::ifd10:
        case gop::ifdn8:
        case gop::ifrnd: {
            int mid = -1;
            const int e = blockend(s, i, &mid);
            const bool yes = test(st, r);
            // A failed test without an otherwise gives from = to = e, an empty span, so nothing
            // runs.
            const int from = yes ? i + 1 : (mid >= 0 ? mid + 1 : e);
            const int to = yes ? (mid >= 0 ? mid : e) : e;
            sub(s.subspan(from, to - from), r);
            // e is the closing end itself; the loop's own increment then moves past it.
            i = e;
            break;
        }
        case gop::repeat: {
            const int e = blockend(s, i, nullptr);
            // The body runs afresh each time, with new draws. A scalea inside compounds: doubling
            // in a block run twice leaves four times the strength.
            for (int k = 0; k < st.v; k++) sub(s.subspan(i + 1, e - i - 1), r);
            i = e;
            break;
        }
        case gop::otherwise:
        case gop::end:
            // Blocks are handed to sub without their own otherwise and end, so meeting one here
            // means that it has no opener.
            fatal("garrison %s: stray block end at step %d", r.book.kind, i);
            break;
        case gop::call:
            sub(findlist(r.book, st.v), r);
            break;
        case gop::choose: {
            const gchoice *c = nullptr;
            for (const gchoice &ch : r.book.choices)
                if (ch.id == st.v) c = &ch;
            fatalif(c == nullptr || c->variants.empty(), "garrison: no such choice");
            const int k = rndn(static_cast<int>(c->variants.size()));
            sub(c->variants[k], r);
            break;
        }
        case gop::scalea:
            // Not undone when a called list returns: the caller's remaining steps also see the new
            // strength.
            r.a *= st.v;
            break;
        case gop::drawsize:
            r.sizereg = drawsize(st.size, r);
            break;
        case gop::drawtype:
            // Base 100 with a span of 3 gives 100, 101 or 102, kept for later steps until the next
            // drawtype.
            r.typereg = st.v + rndn(st.v2);
            break;
        }
    }
}

}  // namespace

std::span<const gstep> findlist(const gbook &book, int label)
{
    for (const glist &l : book.lists)
        if (l.label == label) return l.steps;
    fatal("garrison: no %s%d", book.kind, label);
    return {};
}

void runsteps(const gbook &book, std::span<const gstep> steps, int lnr, int a)
{
    // The registers start at size 0 and type -1, so a step using the drawn type before any
    // drawtype is skipped as having no monster.
    grun r{book, lnr, a, 0, -1, 0};
    run(steps, r);
}
