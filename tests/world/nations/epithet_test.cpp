// Epithets of pretender gods.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "tests/world/fixture_nation.h"
#include "runtime/rng.h"
#include "world/nations/epithet.h"

using namespace nfx;

namespace {

// Tests how gods get their titles from the table epitet, where each row holds a text, requirement
// codes and the values that belong to them by position. epitetimp weighs a row, epitetok tells
// whether it fits a god, getepitet draws fitting rows into the nation's titles and returns how
// many it gave, and allepitets does this for the nations in play. Most tests replace the table
// with a few rows of their own. Rows and groups already given are marked in the shared arrays
// epitetused and epitetgroup, so earlier calls affect later ones.
constexpr int mon_god = 2320;
constexpr int mon_goddess = 2321;
constexpr uint64_t godbit = 1ull << 10;

class Epithet : public NationFixture {
protected:
    void SetUp() override
    {
        NationFixture::SetUp();
        mkmon(mon_god);
        mkmon(mon_goddess, mf_female);
        // Marks left by an earlier test would make fitting rows fail.
        std::fill(std::begin(epitetused), std::end(epitetused), 0);
        std::fill(std::begin(epitetgroup), std::end(epitetgroup), 0);
        // Only nations that get a god through mkgod are in play afterwards.
        for (int n = 0; n < MAXNATIONS; n++) kingdom[n].controller = 0;
    }
    // Brings back the full table after a test has replaced it.
    void TearDown() override { setepitets(); }

    int mkgod(int cnr, int mnr, int nat, const char *name, int domstr = 3)
    {
        const int u = mkunit(200 + cnr, mnr, nat);
        unit[u].flags2 |= godbit;
        mkcom(cnr, u);
        std::strcpy(com[cnr].name, name);
        com[cnr].domstr = uint8_t(domstr);
        kingdom[nat].god = int16_t(cnr);
        kingdom[nat].controller = 1;
        return cnr;
    }

    // Replaces the table by the rows given.
    void table(std::initializer_list<epitetrec> rows)
    {
        int i = 0;
        for (const epitetrec &r : rows) epitet[i++] = r;
        // The "end" row closes the table, so older rows behind it are not reached.
        epitet[i] = epitetrec{"end", {}, {}};
    }
};

TEST_F(Epithet, Importance)
{
    table({
        {"a", {1, 3, 7, 18}, {4, 9, 12, 1}},   // 4 + 2 + 2 + 1
        {"b", {20, 20}, {2, 5}},              // 1 + 3
        {"c", {21, 21}, {5, 35}},             // 1 + 3
        {"d", {1051, 1052, 1053}, {1, 2, 1}}, // 4 + 8 + 8
        {"e", {1002, 0, 1000}, {3, 0, 9}},    // the list stops at the first 0
        {"f", {2, 4, 16, 17, 2003, 2104}, {1, 1, 1, 1, 3, 2}},
    });
    // Row e gives 3, because the 0 ends it before the 9 of code 1000 is reached. Row f gives 0, as
    // none of its codes carries weight.
    const int want[] = {9, 4, 4, 20, 3, 0};
    for (int r = 0; r < 6; r++) EXPECT_EQ(epitetimp(r), want[r]) << r;
}

TEST_F(Epithet, RequirementsOfPathsBodyAndDesign)
{
    const int c = mkgod(0, mon_goddess, nat_a, "Maren", 4);
    // With path 2 at 6, a demand of 6 passes and one of 7 fails. The Tide Father meets his path
    // demand of 5 and fails on sex. A scale of -3 satisfies code 2102 with value 2 but not code
    // 2002.
    com[c].path[2] = 6;
    dominion[nat_a].scale[2] = -3;
    table({
        {"the Sea Mother", {1002, 2}, {6, 0}},
        {"the Tide Father", {1002, 2}, {5, 1}},
        {"deep", {1002}, {7}},
        {"strong dominion", {1}, {5}},
        {"warm", {2102}, {2}},
        {"cold", {2002}, {1}},
        {"of the nation", {3}, {nat_a}},
        {"of another", {3}, {nat_b}},
        {"disciples only", {17}, {1}},
    });
    const int want[] = {1, 0, 0, 0, 1, 0, 1, 0, 0};
    for (int r = 0; r < 9; r++) EXPECT_EQ(epitetok(nat_a, c, r), want[r]) << r;
    epitetused[0] = 1;
    EXPECT_EQ(epitetok(nat_a, c, 0), 0);  // already given in this pass
}

TEST_F(Epithet, GroupMarkedEvenWhenALaterRequirementFails)
{
    const int c = mkgod(0, mon_god, nat_a, "Ardan");
    table({
        {"grouped but too strong", {4, 1}, {3, 9}},
        {"same group", {4}, {3}},
        {"other group", {4}, {4}},
    });
    // epitetok changes state: code 4 marks group 3 before code 1 fails on dominion 3 against 9.
    // The second row then fails although it would have fitted, so the order of these calls
    // matters.
    EXPECT_EQ(epitetok(nat_a, c, 0), 0);
    EXPECT_EQ(epitetok(nat_a, c, 1), 0);
    EXPECT_EQ(epitetok(nat_a, c, 2), 1);
}

TEST_F(Epithet, DiscipleGetsOneDiscipleRowNamingTheLeader)
{
    mkgod(0, mon_god, nat_a, "Ardan");
    const int c = mkgod(1, mon_goddess, nat_b, "Ismay");
    // Following nat_a makes this god a disciple, so only the row with code 17 is drawn, and its $
    // becomes the name of nat_a's god.
    kingdom[nat_b].nationnr = nat_a;
    table({
        {"the Bright", {}, {}},
        {"the Mouth of $", {17}, {1}},
        {"the Quiet", {}, {}},
    });
    setgamernd(21);
    EXPECT_EQ(getepitet(nat_b, c), 1);
    EXPECT_STREQ(dominion[nat_b].titles, "the Mouth of Ardan");
}

TEST_F(Epithet, PlaceholdersBySexAndPeople)
{
    const int c = mkgod(0, mon_goddess, 22, "Ismay", 0);
    table({{"!! Chosen # who ! Names", {}, {}}});
    // The same draws are made by hand to foresee the third one, which picks the word for #, and
    // then the seed is set again. A change in the number or order of draws inside getepitet would
    // break this.
    setgamernd(4);
    rndn(3);  // how many it wants
    rndn(1);  // the row
    const int pick = rndnpeek(5);
    setgamernd(4);
    const char *words[] = {"Goddess", "Lady", "Empress", "Minister", "Mistress"};
    EXPECT_EQ(getepitet(22, c), 1);
    EXPECT_EQ(std::string(dominion[22].titles), std::string("Her Chosen ") + words[pick] + " who She Names");
}

TEST_F(Epithet, NoRowFitsGivesRulerOfNothing)
{
    const int c = mkgod(0, mon_god, nat_a, "Ardan");
    // The row asks for dominion 99 and the god has 3. The fallback text counts as one title.
    table({{"never", {1}, {99}}});
    EXPECT_EQ(getepitet(nat_a, c), 1);
    EXPECT_STREQ(dominion[nat_a].titles, "Ruler of nothing");
}

TEST_F(Epithet, LowImportanceRowsComeOnceTheBarDrops)
{
    // A god of dominion 9 wants rows of importance 9 at first; rows of
    // importance 0 are taken once enough draws have lowered the bar.
    const int c = mkgod(0, mon_god, nat_a, "Ardan", 9);
    table({{"the Patient", {}, {}}, {"the Watchful", {}, {}}});
    setgamernd(8);
    const int n = getepitet(nat_a, c);
    // Only two rows exist for a god that wants four or five: the pass ends
    // after its draw limit with both.
    EXPECT_EQ(n, 2);
    const std::string t = dominion[nat_a].titles;
    EXPECT_TRUE(t == "the Patient, the Watchful" || t == "the Watchful, the Patient")
        << t;
}

TEST_F(Epithet, NoTwoGodsShareARow)
{
    // This test uses the real table, since six gods need many different rows.
    setepitets();
    const int nats[] = {nat_a, nat_b, nat_c, 11, 12, 13};
    int cnr = 0;
    for (int n : nats) {
        playnation(n);
        mkgod(cnr, cnr % 2 ? mon_goddess : mon_god, n, "God", 4);
        // Some skill in each path lets rows with modest path demands fit too.
        for (int p = 0; p < 9; p++) com[cnr].path[p] = 2;
        cnr++;
    }
    setgamernd(31);
    allepitets();
    std::set<std::string> seen;
    for (int n : nats) {
        EXPECT_EQ(kingdom[n].kval1, n);
        std::string t = dominion[n].titles;
        ASSERT_FALSE(t.empty()) << n;
        size_t at = 0;
        // Splits the titles at each comma and space. For "a, b" it takes "a", moves to 3, takes
        // "b", and stops at 6, past the length of 4.
        while (at <= t.size()) {
            size_t end = t.find(", ", at);
            if (end == std::string::npos) end = t.size();
            // Title words vary, so compare the rows' fixed texts loosely.
            EXPECT_TRUE(seen.insert(t.substr(at, end - at)).second) << t;
            at = end + 2;
        }
    }
    int used = 0;
    for (int r = 0; r < EPITETCAP; r++) {
        EXPECT_LE(epitetused[r], 1) << r;
        used += epitetused[r];
    }
    // Each marked row must have produced exactly one title among the six nations.
    EXPECT_EQ(used, int(seen.size()));
}

TEST_F(Epithet, BadNumbersStop)
{
    const int c = mkgod(0, mon_god, nat_a, "Ardan");
    EXPECT_EXIT(getepitet(nat_a, highestcom + 1), testing::ExitedWithCode(1), "ge: bad cnr");
    EXPECT_EXIT(getepitet(3, c), testing::ExitedWithCode(1), "ge: bad nation 3");
    EXPECT_EXIT(epitetok(nat_a, c, -1), testing::ExitedWithCode(1), "epitetok: bad epnr");
    // The owner is changed last, because this write stays in the parent process and would reach
    // the other checks.
    unit[com[c].unr].owner = 2;
    EXPECT_EXIT(getepitet(nat_a, c), testing::ExitedWithCode(1), "ge: bad player 2");
}

}  // namespace
