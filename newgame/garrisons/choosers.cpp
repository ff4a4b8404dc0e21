// The era garrison choosers: for each era and terrain class the garrisons a
// province may get, each with the population type it brings. A chooser
// draws one of three bands (common below the table's threshold, else
// uncommon, or rare for a second draw of 98 or 99) and one choice in it.
//
// Some choosers are told as drawing the band's index before knowing the band
// (their two lists are equally long) or testing the rare band first; the
// draws come in the same order and give the same choices, so one road
// serves them all.
#include <span>

#include "newgame/garrisons/garrisons.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/provinces/land.h"
#include "world/provinces/terrain.h"

namespace {

// Draws a province's independents by weighted chance and settles them there. eragarrison turns the
// era and terrain class into a row of choosers or coastal, draws a band and then an entry, and
// hands the resulting gpick to place. That runs the garrison through gtemplate or gleader and
// afterwards writes the population type to the land record. The tables are constant, so the
// weights lie entirely in the thresholds, the list lengths and repeated entries. The order of the
// draws matters: one added, dropped or moved shifts the random numbers that later draws receive.
enum class mark : uint8_t { none, half, quarter };

// A garrison and the population type it brings: G n is a template, N n a
// named leader; half runs the template at half strength, quarter divides the
// province's population by 4 after it.
struct gpick {
    // Only 'N' is tested for, in place; any other letter would run as a template.
    char kind;
    int16_t nr;
    // Goes to the province even when the strength is too low for the garrison itself to be placed.
    int16_t pop;
    // Read only for templates, so a mark on a named leader would have no effect. The default lets
    // G and N leave it out.
    mark m = mark::none;
};
constexpr gpick G(int nr, int pop)
{
    return gpick{'G', int16_t(nr), int16_t(pop)};
}
constexpr gpick Gh(int nr, int pop)
{
    return gpick{'G', int16_t(nr), int16_t(pop), mark::half};
}
constexpr gpick Gq(int nr, int pop)
{
    return gpick{'G', int16_t(nr), int16_t(pop), mark::quarter};
}
constexpr gpick N(int nr, int pop)
{
    return gpick{'N', int16_t(nr), int16_t(pop)};
}

// The rows are filled by position: threshold, common, uncommon, rare. The three lists have the
// same type, so swapping two of them still compiles and silently changes the odds.
struct chooser {
    int common;  // percent of the common band
    std::span<const gpick> c, u, r;
};

// ---- Sea ----
constexpr gpick sea1c[] = {G(39, 31), G(40, 63), G(47, 90), G(46, 91), G(55, 72), G(42, 65), G(43, 95), G(56, 97), G(57, 98)};
constexpr gpick sea1u[] = {G(45, 92), G(48, 46), G(51, 63), G(58, 73)};
// All three eras use this rare list, so a change here reaches every sea row.
constexpr gpick sea1r[] = {N(3, 31), N(33, 45), N(35, 31)};
constexpr gpick sea2c[] = {G(39, 31), G(40, 63), G(41, 64), G(47, 90), G(46, 91), G(42, 65), G(55, 72), G(43, 95), G(56, 97), G(57, 98)};
constexpr gpick sea2u[] = {G(44, 45), G(48, 46), G(49, 63), G(50, 57), G(51, 63), G(52, 57), G(54, 57), G(58, 73)};
constexpr gpick sea3c[] = {G(39, 31), G(40, 63), G(41, 64), G(42, 65), G(55, 72)};
constexpr gpick sea3u[] = {G(44, 45), G(48, 46), G(49, 63), G(50, 57), G(51, 63), G(52, 57), G(54, 57), G(58, 73), G(47, 90), G(46, 91), G(43, 95), G(56, 97)};

// ---- Deep sea ----
constexpr gpick deep1c[] = {G(39, 31), G(40, 63), G(46, 64), G(48, 46), G(54, 57)};
constexpr gpick deep1u[] = {G(50, 57), G(52, 57), G(47, 90)};
constexpr gpick deep1r[] = {N(4, 31), N(5, 31)};
// G54 stands here twice on purpose of weight: it takes two of the four places, so half of the
// common draws give it, against a quarter each for G50 and G52.
constexpr gpick deep2c[] = {G(50, 57), G(54, 57), G(54, 57), G(52, 57)};
// Serves eras 2 and 3 alike, while their common lists differ.
constexpr gpick deep2u[] = {G(39, 31), G(40, 63), G(41, 64), G(44, 45), G(48, 46), G(58, 73)};
constexpr gpick deep3c[] = {G(50, 57), G(52, 57), G(54, 57)};
constexpr gpick deep3r[] = {N(4, 31)};

// ---- Cave ----
constexpr gpick cave1c[] = {G(11, 84), G(67, 81), G(62, 86), G(64, 88), G(65, 93), G(66, 94), G(69, 103), G(70, 104)};
constexpr gpick cave1u[] = {G(37, 44), Gq(60, 84), G(61, 84)};
constexpr gpick cave1r[] = {N(29, 84), N(28, 36), N(27, 35)};
constexpr gpick cave2c[] = {G(11, 84), G(67, 81), G(62, 86), G(65, 93), G(69, 103), G(70, 104)};
constexpr gpick cave2u[] = {G(37, 44), Gq(60, 84), G(61, 84), G(64, 88), G(66, 94)};
// The population type belongs to the entry and not to the leader's number: N27 brings 84 here but
// 35 in the first era's list, and N28 brings 84 instead of 36.
constexpr gpick cave2r[] = {N(29, 84), N(28, 84), N(27, 84)};
constexpr gpick cave3c[] = {G(11, 84), G(67, 81), G(62, 86), G(65, 93)};

// ---- Farm land ----
constexpr gpick farm1c[] = {G(21, 74), G(17, 68), G(16, 48), G(18, 27), G(19, 59), G(20, 51), G(22, 54), G(26, 60), G(15, 99), G(13, 100), G(14, 101), G(12, 102)};
constexpr gpick farm1u[] = {N(7, 76), N(12, 39), N(16, 39), G(25, 28), G(24, 49), G(68, 89)};
constexpr gpick farm1r[] = {N(9, 38), N(23, 30)};
constexpr gpick farm2c[] = {G(23, 30), G(29, 50), G(24, 49), G(28, 55), G(35, 53), G(27, 52), G(25, 28), G(30, 29)};
constexpr gpick farm2u[] = {N(6, 38), N(7, 76), G(30, 29), G(36, 56), G(21, 74), N(12, 39), N(16, 39), G(31, 32), G(32, 33), G(26, 60), G(17, 68)};
constexpr gpick farm2r[] = {N(9, 75), N(23, 30)};
constexpr gpick farm3c[] = {G(32, 33), G(29, 50), G(33, 58), G(30, 29), G(34, 47), G(35, 53), G(36, 56)};
// N6 fills two of seven places, so it comes in 2/7 of the uncommon draws and each other entry in
// 1/7.
constexpr gpick farm3u[] = {N(6, 38), N(6, 38), N(8, 75), N(12, 39), N(16, 39), G(23, 30), G(31, 32)};

// ---- Forest ----
constexpr gpick forest1c[] = {G(2, 25), G(59, 37), G(19, 59), G(26, 60), G(18, 27), G(5, 78), G(6, 79), G(4, 62), G(7, 80), G(8, 82), G(13, 100), G(12, 102)};
constexpr gpick forest1u[] = {G(25, 28), Gq(60, 35), N(19, 42), G(72, 36), G(73, 77), G(10, 96)};
constexpr gpick forestr[] = {N(38, 38), N(25, 36), N(42, 37)};
constexpr gpick forest2c[] = {G(2, 25), G(59, 37), G(19, 59), G(26, 60), G(25, 28), G(5, 78), G(6, 79), G(4, 62), G(7, 80), G(8, 82)};
constexpr gpick forest2u[] = {G(29, 50), G(30, 29), G(32, 33), G(18, 27), G(31, 32), Gq(60, 35), N(19, 42), G(72, 36), G(73, 77), G(10, 96)};
constexpr gpick forest3c[] = {G(2, 25), G(59, 37), G(19, 59), G(26, 60), G(18, 27), G(25, 28), G(31, 32), G(30, 29), G(32, 33)};
constexpr gpick forest3u[] = {G(29, 50), G(33, 58), Gq(60, 35), N(19, 42), G(72, 36), G(5, 78), G(6, 79), G(4, 62), G(7, 80), G(8, 82)};

// ---- Highlands ----
constexpr gpick high1c[] = {G(2, 25), G(16, 48), G(18, 27), G(19, 59), G(5, 78), G(6, 79)};
// Sixteen entries, two of them the same quartering G60, which therefore has 2 chances in 16 within
// this band.
constexpr gpick high1u[] = {G(29, 50), G(30, 29), G(24, 49), G(25, 28), G(26, 60), Gq(60, 35), Gq(60, 35), N(20, 43), N(10, 39), N(11, 39), G(1, 25), G(11, 84), G(63, 87), G(64, 88), G(10, 96), G(69, 103)};
constexpr gpick highr[] = {N(21, 39), N(24, 35), N(36, 51), N(37, 48), N(30, 61), N(32, 61), N(31, 71)};
constexpr gpick high2c[] = {G(2, 25), G(29, 50), G(24, 49), G(25, 28), G(26, 60), G(5, 78), G(6, 79)};
constexpr gpick high2u[] = {G(16, 48), G(18, 27), G(31, 32), G(19, 59), G(30, 29), G(32, 33), G(71, 34), Gq(60, 35), N(20, 43), N(10, 39), N(11, 39), G(63, 87), G(10, 96)};
constexpr gpick high3c[] = {G(33, 58), G(32, 33), G(31, 32), G(29, 50), G(30, 29)};
constexpr gpick high3u[] = {G(2, 25), G(24, 49), G(26, 60), Gq(60, 35), N(20, 43), N(10, 39), N(11, 39), G(5, 78), G(6, 79)};

// ---- Swamp ----
constexpr gpick swampc[] = {G(72, 36), G(59, 37), G(19, 59), G(8, 82)};
constexpr gpick swampu[] = {G(26, 60), Gq(60, 35), N(19, 42), N(12, 39)};
constexpr gpick swampr[] = {N(2, 36), N(25, 36), N(27, 35), N(1, 36)};
constexpr gpick swamp3u[] = {G(26, 60), Gq(60, 35), N(19, 42), N(12, 39), G(31, 32)};

// ---- Waste ----
constexpr gpick waste1c[] = {G(2, 25), Gh(3, 26), G(5, 78), Gh(19, 59), Gh(26, 60)};
constexpr gpick waste1u[] = {Gq(60, 35), N(18, 41), G(1, 25), N(11, 39), N(13, 39), N(15, 39), G(11, 84), G(10, 96), G(69, 103)};
constexpr gpick waster[] = {N(14, 39), N(26, 35), N(27, 35), N(22, 35), N(39, 35), N(40, 35)};
constexpr gpick waste2u[] = {Gq(60, 35), N(18, 41), G(1, 25), N(11, 39), N(13, 39), N(15, 39), G(10, 96)};
constexpr gpick waste3c[] = {G(2, 25), Gh(3, 26), G(5, 78), Gh(19, 59), Gh(20, 51)};
// G26 at half strength is uncommon here, whereas waste1c, used by the first two eras, has it among
// the common ones.
constexpr gpick waste3u[] = {Gq(60, 35), N(18, 41), G(1, 25), N(11, 39), N(13, 39), N(15, 39), Gh(26, 60)};

// ---- Plains ----
constexpr gpick plain1c[] = {G(2, 25), G(3, 26), G(4, 62), G(16, 48), G(18, 27), G(18, 59), G(25, 60), G(20, 51), G(27, 52), G(22, 54), G(5, 78), G(7, 80), G(15, 99), G(13, 100), G(14, 101), G(12, 102)};
constexpr gpick plain1u[] = {G(24, 49), G(25, 28), Gq(60, 35), N(10, 39), N(17, 40), G(1, 25), G(17, 68)};
constexpr gpick plain1r[] = {N(36, 51), N(14, 39), N(41, 25)};
constexpr gpick plain2c[] = {G(2, 25), G(3, 26), G(4, 62), G(24, 49), G(29, 50), G(25, 28), G(18, 59), G(25, 60), G(27, 52), G(28, 55), G(5, 78), G(7, 80)};
constexpr gpick plain2u[] = {G(16, 48), G(31, 32), G(32, 33), G(18, 27), G(22, 54), G(30, 29), G(35, 53), G(36, 56), Gq(60, 35), N(10, 39), N(17, 40), G(17, 68), G(21, 74)};
constexpr gpick plain2r[] = {N(36, 51), N(14, 39), N(41, 25), N(43, 39)};
constexpr gpick plain3c[] = {G(29, 50), G(33, 58), G(30, 29), G(34, 47), G(35, 53), G(36, 56), G(31, 32), G(32, 33)};
constexpr gpick plain3u[] = {G(2, 25), G(3, 26), G(4, 62), G(24, 49), G(25, 60), G(27, 52), G(28, 55), Gq(60, 35), N(10, 39), N(17, 40), G(5, 78), G(7, 80)};

// [era 1..3][terrain class]: sea, deep sea, cave, farm, forest, highlands,
// swamp, waste, plains.
constexpr chooser choosers[3][9] = {
    {
        {70, sea1c, sea1u, sea1r},
        {70, deep1c, deep1u, deep1r},
        {70, cave1c, cave1u, cave1r},
        {80, farm1c, farm1u, farm1r},
        {70, forest1c, forest1u, forestr},
        {70, high1c, high1u, highr},
        {70, swampc, swampu, swampr},
        {70, waste1c, waste1u, waster},
        {80, plain1c, plain1u, plain1r},
    },
    {
        {80, sea2c, sea2u, sea1r},
        {80, deep2c, deep2u, deep1r},
        {80, cave2c, cave2u, cave2r},
        {85, farm2c, farm2u, farm2r},
        {80, forest2c, forest2u, forestr},
        {80, high2c, high2u, highr},
        {80, swampc, swampu, swampr},
        {80, waste1c, waste2u, waster},
        {85, plain2c, plain2u, plain2r},
    },
    {
        {90, sea3c, sea3u, sea1r},
        {90, deep3c, deep2u, deep3r},
        {90, cave3c, cave2u, cave2r},
        {90, farm3c, farm3u, farm2r},
        {90, forest3c, forest3u, forestr},
        {90, high3c, high3u, highr},
        {90, swampc, swamp3u, swampr},
        {90, waste3c, waste3u, waster},
        {90, plain3c, plain3u, plain2r},
    },
};

// The coastal choosers: a first draw below the era's threshold picks among
// the common ones, else a second below 99 among the uncommon, else N34.
constexpr gpick coast1c[] = {G(42, 65), G(43, 95)};
constexpr gpick coast1u[] = {G(54, 57), G(53, 85)};
constexpr gpick coast2c[] = {G(42, 65), G(42, 65), G(43, 95)};
// Repeats set the weights: G42 has 3 chances in 4 here, 2 in 3 in the second era and 1 in 2 in the
// first.
constexpr gpick coast3c[] = {G(42, 65), G(42, 65), G(42, 65), G(43, 95)};
constexpr gpick coastu[] = {G(54, 57)};
// The coastal branch takes entry 0 of this list without a draw, so a second entry added here would
// never come up.
constexpr gpick coastr[] = {N(34, 45)};
// Indexed by era - 1. With the first row's 70, the bands come to 70% common, 30% x 99% = 29.7%
// uncommon and 0.3% rare.
constexpr chooser coastal[3] = {
    {70, coast1c, coast1u, coastr},
    {80, coast2c, coastu, coastr},
    {90, coast3c, coastu, coastr},
};

// Rare band: the second draw of 98 or 99; the coastal choosers' second draw
// of 99.
constexpr int uncommonbelow = 98;
// Compared with a draw of 0..99, so only 99 gets past it; the other terrains let both 98 and 99
// through.
constexpr int coastuncommonbelow = 99;

gpick pickfrom(std::span<const gpick> band)
{
    // An empty list has no entry to index, so it is caught before its size reaches rndn.
    fatalif(band.empty(), "chooser: empty band");
    return band[rndn(static_cast<int>(band.size()))];
}

// Carries out one pick. The garrison comes first, then any cut of the population, and the
// population type last, so the type set here stands whatever the garrison's steps did.
void place(const gpick &p, int lnr, int a)
{
    landrec &l = land[lnr];
    // At strength 0 or less no garrison call is made and the population is not quartered; the
    // province still gets its population type.
    if (a >= 1) {
        if (p.kind == 'N') {
            gleader(p.nr, lnr, a);
        } else {
            // Whole-number halving: strength 5 runs the template at 2, and strength 1 runs it at
            // 0.
            gtemplate(p.nr, lnr, p.m == mark::half ? a / 2 : a);
            // The remainder is dropped, so a population of 4103 becomes 1025. The cut follows the
            // template call and therefore works on whatever population that call left.
            if (p.m == mark::quarter) l.population = static_cast<int16_t>(l.population / 4);
        }
    }
    l.popnr = p.pop;
}

}  // namespace

// Traced for era 2 farm land: the threshold is 85, so a first draw of 90 misses the common band, a
// second of 40 lands in the uncommon one, and entry 3 of farm2u gives G36 with population type 56.
// The rare band there has 15% x 2% = 0.3%.
void eragarrison(int era, terrainclass t, int lnr, int a)
{
    // Both checks come before any table or land access, because era - 1 and lnr are used as plain
    // indexes below. Province 0 is refused too.
    fatalif(era < 1 || era > 3, "eragarrison: bad era");
    fatalif(lnr < 1 || lnr >= MAXLAND, "eragarrison: bad lnr");
    if (t == terrainclass::coast) {
        // Coast must be dealt with before the general lookup: its value is 9, while choosers has
        // only the classes 0..8 in each era.
        const chooser &c = coastal[era - 1];
        const gpick *p;
        // The second chance is drawn only when the first misses, so a common pick uses two draws,
        // an uncommon one three and the rare one two.
        if (rndn(100) < c.common) p = &c.c[rndn(static_cast<int>(c.c.size()))];
        else if (rndn(100) < coastuncommonbelow) p = &c.u[rndn(static_cast<int>(c.u.size()))];
        else p = &c.r[0];
        place(*p, lnr, a);
        return;
    }
    // A cave under the deep sea may hold the deep cultists instead.
    if (t == terrainclass::deepsea && (landmap[lnr].terrain & tmask(tb_cave)) && rndn(100) < 10) {
        // Taken one time in ten, and the band draws are then skipped. The chance is rolled only
        // for deep sea with the cave bit set, so other provinces spend no draw on it.
        place(G(38, 105), lnr, a);
        return;
    }
    // The class value is the column, so the rows of choosers must stay in the order of
    // terrainclass. Deep sea in era 3, for instance, reads choosers[2][1].
    const chooser &c = choosers[era - 1][static_cast<int>(t)];
    // Left unset at first; each of the three branches below assigns it before it is read.
    gpick p;
    if (rndn(100) < c.common) p = pickfrom(c.c);
    else if (rndn(100) < uncommonbelow) p = pickfrom(c.u);
    else p = pickfrom(c.r);
    dbg2("eragarrison %d: era %d class %d, %c%d pop %d\n", lnr, era, static_cast<int>(t), p.kind, p.nr, p.pop);
    place(p, lnr, a);
}
