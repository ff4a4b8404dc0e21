// The small step language of the independent garrisons. A garrison
// template, a named leader and a throne guardian host are each a fixed list
// of steps, written as a table beside the code that runs it; every step is
// one population call for the independents in the province, or a chance
// that guards the steps after it. The runner draws each die and chance when
// its step is reached, in the order the steps are written.
#pragma once

#include <cstdint>
#include <span>

// (m x a + p) / d + c, with the division dropping the remainder; a is the
// garrison strength in force at the step.
struct glin {
    int16_t m = 0, p = 0, d = 1, c = 0;
    constexpr int of(int a) const { return (m * a + p) / d + c; }
};
constexpr glin ga(int m = 1, int c = 0, int d = 1, int p = 0)
{
    return glin{int16_t(m), int16_t(p), int16_t(d), int16_t(c)};
}
constexpr glin gk(int c)
{
    return glin{0, 0, 1, int16_t(c)};
}

// How a size is drawn.
enum class gdie : uint8_t {
    fixed,   // k
    sum,     // k open-ended dice of n sides, added
    open,    // one open-ended die of n sides
    plain,   // one plain die of n sides
    reg,     // the size drawn by the last draw-size step
};
struct gsize {
    gdie die = gdie::fixed;
    glin k{}, n{}, plus{};
};
// k dN: the sum of k open-ended dice of N sides.
constexpr gsize kd(glin k, int n, int plus = 0)
{
    return gsize{gdie::sum, k, gk(n), gk(plus)};
}
// k d(expr): dice whose sides grow with the strength.
constexpr gsize kdl(glin k, glin n, int plus = 0)
{
    return gsize{gdie::sum, k, n, gk(plus)};
}
// drn(x) + plus.
constexpr gsize rn(glin x, int plus = 0)
{
    return gsize{gdie::open, {}, x, gk(plus)};
}
constexpr gsize rnl(glin x, glin plus)
{
    return gsize{gdie::open, {}, x, plus};
}
// dn(x): one plain die.
constexpr gsize pd(int x)
{
    return gsize{gdie::plain, {}, gk(x), {}};
}
constexpr gsize pdl(glin x)
{
    return gsize{gdie::plain, {}, x, {}};
}
constexpr gsize fx(glin v)
{
    return gsize{gdie::fixed, v, {}, {}};
}
constexpr gsize fx(int v)
{
    return fx(gk(v));
}
constexpr gsize regsize()
{
    return gsize{gdie::reg, {}, {}, {}};
}

// A monster: by name, by the number the garrison gives it (the number
// decides: the game data may name that row otherwise), a summon code below
// -1, or the type drawn by the last draw-type step.
struct gmon {
    const char *name = nullptr;
    int16_t nr = 0;
};
constexpr int16_t gm_reg = -32000;
constexpr gmon mon(const char *name, int nr = 0)
{
    return gmon{name, int16_t(nr)};
}
constexpr gmon gsummon(int code)
{
    return gmon{"summon", int16_t(code)};
}
constexpr gmon gregtype()
{
    return gmon{"drawn type", gm_reg};
}

enum class gop : uint8_t {
    gang,      // leader m with a squad of m2, size
    com,       // popcom m
    add,       // addunits m, size
    guards,    // addbodyguards m, size
    tosquad,   // addtosquad m, size
    boost,     // randcomboost v
    pathset,   // path v of the current commander := v2
    pathr3,    // path v := v2 + rndn(3)
    pathadd,   // path v += v2
    name,      // the current commander's personal name := text
    item,      // additem text, chance v
    site,      // the site named text into the province
    order,     // the current commander's own battle order := v
    log,       // the garrison's log line with the province and strength
    ifpct,     // rndn(100) < v
    ifabove,   // rndn(100) > v
    ifd20,     // rndn(20) < size k (of a)
    ifd10,     // rndn(10) < size k (of a)
    ifdn8,     // dn(8) < a
    ifrnd,     // rndn(v) == v2
    otherwise, // what runs when the last test failed
    end,       // closes a test or a repeat
    repeat,    // the steps up to the matching end, v times
    call,      // another list of the same kind, by label v
    choose,    // one of the variants of choice table v, by rndn of its size
    scalea,    // from here on a counts v times
    drawsize,  // draws size into the size register
    drawtype,  // the type register := v + rndn(v2)
};

struct gstep {
    gop op;
    gmon m{};
    gmon m2{};
    gsize size{};
    int16_t v = 0, v2 = 0;
    const char *text = nullptr;
};

// Builders that keep the tables close to the way the garrisons are written.
// They live apart: their short names would hide the world's tables.
namespace gs {

constexpr gstep gang(gmon leader, gmon troops, gsize size)
{
    return gstep{gop::gang, leader, troops, size};
}
constexpr gstep com(gmon leader)
{
    return gstep{gop::com, leader};
}
constexpr gstep add(gmon troops, gsize size)
{
    return gstep{gop::add, troops, {}, size};
}
constexpr gstep guards(gmon troops, gsize size)
{
    return gstep{gop::guards, troops, {}, size};
}
constexpr gstep tosquad(gmon troops, gsize size)
{
    return gstep{gop::tosquad, troops, {}, size};
}
constexpr gstep boost(int n)
{
    return gstep{gop::boost, {}, {}, {}, int16_t(n)};
}
// Magic paths by number: 0 Fire, 1 Air, 2 Water, 3 Earth, 4 Astral, 5 Death,
// 6 Nature, 7 Glamour, 8 Blood, 9 Holy.
enum : int { Fire, Air, Water, Earth, Astral, Death, Nature, Glamour, Blood, Holy };
constexpr gstep path(int p, int level)
{
    return gstep{gop::pathset, {}, {}, {}, int16_t(p), int16_t(level)};
}
constexpr gstep pathr3(int p, int base)
{
    return gstep{gop::pathr3, {}, {}, {}, int16_t(p), int16_t(base)};
}
constexpr gstep pathplus(int p, int n)
{
    return gstep{gop::pathadd, {}, {}, {}, int16_t(p), int16_t(n)};
}
constexpr gstep name(const char *text)
{
    return gstep{gop::name, {}, {}, {}, 0, 0, text};
}
constexpr gstep item(const char *text, int chance = 100)
{
    return gstep{gop::item, {}, {}, {}, int16_t(chance), 0, text};
}
constexpr gstep site(const char *text)
{
    return gstep{gop::site, {}, {}, {}, 0, 0, text};
}
constexpr gstep order(int o)
{
    return gstep{gop::order, {}, {}, {}, int16_t(o)};
}
constexpr gstep logline(const char *fmt)
{
    return gstep{gop::log, {}, {}, {}, 0, 0, fmt};
}
constexpr gstep pct(int p)
{
    return gstep{gop::ifpct, {}, {}, {}, int16_t(p)};
}
constexpr gstep above(int p)
{
    return gstep{gop::ifabove, {}, {}, {}, int16_t(p)};
}
constexpr gstep ifd20(glin x)
{
    return gstep{gop::ifd20, {}, {}, fx(x)};
}
constexpr gstep ifd10(glin x)
{
    return gstep{gop::ifd10, {}, {}, fx(x)};
}
constexpr gstep ifdn8()
{
    return gstep{gop::ifdn8};
}
constexpr gstep ifrnd(int n, int value)
{
    return gstep{gop::ifrnd, {}, {}, {}, int16_t(n), int16_t(value)};
}
constexpr gstep otherwise()
{
    return gstep{gop::otherwise};
}
constexpr gstep end()
{
    return gstep{gop::end};
}
constexpr gstep times(int n)
{
    return gstep{gop::repeat, {}, {}, {}, int16_t(n)};
}
constexpr gstep call(int label)
{
    return gstep{gop::call, {}, {}, {}, int16_t(label)};
}
constexpr gstep choose(int table)
{
    return gstep{gop::choose, {}, {}, {}, int16_t(table)};
}
constexpr gstep scalea(int n)
{
    return gstep{gop::scalea, {}, {}, {}, int16_t(n)};
}
constexpr gstep drawsize(gsize s)
{
    return gstep{gop::drawsize, {}, {}, s};
}
constexpr gstep drawtype(int base, int n)
{
    return gstep{gop::drawtype, {}, {}, {}, int16_t(base), int16_t(n)};
}

}  // namespace gs

// A labelled list of steps; labels are the garrison's number (G12 is 12).
struct glist {
    int label;
    std::span<const gstep> steps;
};
// One of several lists by a draw of rndn(number of variants); a variant
// listed twice comes twice as often.
struct gchoice {
    int id;
    std::span<const std::span<const gstep>> variants;
};

// What a run of steps works on: the list kind to call into, the choice
// tables, the province and the strength.
struct gbook {
    std::span<const glist> lists;
    std::span<const gchoice> choices;
    const char *kind;  // "G", "N" or the guardians' name, for the log
};
void runsteps(const gbook &book, std::span<const gstep> steps, int lnr, int a);
// The list of that label; fatal when the book has none.
std::span<const gstep> findlist(const gbook &book, int label);

// Monster types the runner could not find since the counter was last set to
// 0; each miss is logged "*** garrison: no monster called %s".
extern int garrisonmisses;
