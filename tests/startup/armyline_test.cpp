// Army lines: groups, sides, commanders and the limits of the lists.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "startup/armyline.h"
#include "world/tables/monster.h"

namespace {

using five = std::array<int, ARMYGROUPS>;

// A handful of named creatures in a table that ends after them.
void names()
{
    const struct {
        int nr;
        const char *name;
    } rows[] = {{1, "Archer"}, {2, "Warlord"}, {3, "Troll"}, {4, "Sea Serpent"}, {7, "Imp"}, {8, "Wolf"}, {9, "Bear"}};
    for (int i = 1; i < 10; i++) setmonname(i, "Filler");
    for (const auto &r : rows) setmonname(r.nr, r.name);
    setmonend(10);
}

five got(const int *a)
{
    five f;
    std::memcpy(f.data(), a, sizeof f);
    return f;
}

// Both sides hold something the line does not name, to show what is reset.
void stale()
{
    for (int s = 0; s < 2; s++)
        for (int i = 0; i < ARMYGROUPS; i++) {
            pmlmon[s][i] = 99;
            pmlcount[s][i] = 99;
            pmlcom[s][i] = 99;
        }
}

struct linecase {
    const char *line;
    five mon1, cnt1, com1, mon2, cnt2, com2;
};

constexpr int E = -1;
constexpr five none = {E, E, E, E, E};
constexpr five zero = {0, 0, 0, 0, 0};
constexpr five keep = {99, 99, 99, 99, 99};

const linecase lines[] = {
    // troops and a named commander on one side, a single troop on the other
    {"3 * Archer & $Warlord vs Troll", {1, E, E, E, E}, {3, 0, 0, 0, 0}, {2, E, E, E, E}, {3, E, E, E, E},
     {1, 0, 0, 0, 0}, {6, E, E, E, E}},
    // groups land from the last "&" backwards
    {"1*Archer & 2*Troll & 3*Imp vs 4*Wolf&5*Bear", {7, 3, 1, E, E}, {3, 2, 1, 0, 0}, {5, E, E, E, E},
     {9, 8, E, E, E}, {5, 4, 0, 0, 0}, {6, E, E, E, E}},
    // a sixth group replaces the fifth: the first group comes last
    {"1*Archer & 2*Troll & 3*Imp & 4*Wolf & 5*Bear & 6*Sea Serpent", {4, 9, 8, 7, 1}, {6, 5, 4, 3, 1},
     {5, E, E, E, E}, keep, keep, keep},
    // commanders: by name, by number, case ignored, six of them overflow
    {"$warlord & $Imp & $Wolf & $Bear & $13 & $Troll vs $Archer", none, zero, {3, 13, 9, 8, 2}, none, zero,
     {1, E, E, E, E}},
    // numbers for names, white space around everything
    {"   7 *   12   vs   $ 13 ", {12, E, E, E, E}, {7, 0, 0, 0, 0}, {5, E, E, E, E}, none, zero,
     {13, E, E, E, E}},
    // nothing usable: zero or negative counts, unknown names, type 0
    {"0 * Troll & -3 * Imp & Nobody & 0 & $Nobody vs x", none, zero, {5, E, E, E, E}, none, zero, {6, E, E, E, E}},
    // an empty first side keeps what it held; the second side is filled
    {"vs 2 * Imp", keep, keep, keep, {7, E, E, E, E}, {2, 0, 0, 0, 0}, {6, E, E, E, E}},
    // stray "&" leave no empty groups behind
    {"& Troll & & vs", {3, E, E, E, E}, {1, 0, 0, 0, 0}, {5, E, E, E, E}, keep, keep, keep},
    // a number past the monster table names no creature
    {"2 * 20000 & $99999", none, zero, {5, E, E, E, E}, keep, keep, keep},
};

TEST(ArmyLine, FillsBothSidesInLineOrder)
{
    names();
    for (const linecase &c : lines) {
        SCOPED_TRACE(c.line);
        stale();
        parsemonline(c.line);
        EXPECT_EQ(got(pmlmon[0]), c.mon1);
        EXPECT_EQ(got(pmlcount[0]), c.cnt1);
        EXPECT_EQ(got(pmlcom[0]), c.com1);
        EXPECT_EQ(got(pmlmon[1]), c.mon2);
        EXPECT_EQ(got(pmlcount[1]), c.cnt2);
        EXPECT_EQ(got(pmlcom[1]), c.com2);
    }
}

TEST(ArmyLine, EmptyLineChangesNothing)
{
    names();
    for (const char *line : {static_cast<const char *>(""), "   ", "\t\r\n", static_cast<const char *>(nullptr)}) {
        stale();
        parsemonline(line);
        EXPECT_EQ(got(pmlmon[0]), keep);
        EXPECT_EQ(got(pmlcom[1]), keep);
    }
}

TEST(ArmyLine, OneSideAppendsToWhatTheListsHold)
{
    names();
    five mons = {12, E, E, E, E}, counts = {4, 0, 0, 0, 0}, coms = none;
    pml2("Imp & 2 * Wolf", mons.data(), counts.data(), coms.data());
    EXPECT_EQ(mons, (five{12, 8, 7, E, E}));
    EXPECT_EQ(counts, (five{4, 2, 1, 0, 0}));
    EXPECT_EQ(coms, none) << "pml2 alone gives no default commander";
}

TEST(ArmyLine, OverlongLineIsCutNotOverrun)
{
    names();
    std::string line;
    while (line.size() < 5000) line += "1 * Imp & ";
    line += "$Troll";
    stale();
    parsemonline(line.c_str());
    // The line is cut at 2000 characters, so the commander at its end is lost.
    EXPECT_EQ(got(pmlmon[0]), (five{7, 7, 7, 7, 7}));
    EXPECT_EQ(got(pmlcom[0]), (five{5, E, E, E, E}));
}

}  // namespace
