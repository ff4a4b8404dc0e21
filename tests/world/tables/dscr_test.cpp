// The description lookups the information boxes ask: which of two keys
// wins, which block of one key, and what a missing or bad key gives.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/exit.h"
#include "world/nations/nation.h"
#include "world/tables/dscr.h"
#include "world/tables/monster.h"
#include "world/tables/spell.h"

namespace {

// The fixture's tables: a few blocks in place of the game's own, put back
// after each test.
class Descriptions : public testing::Test {
protected:
    // Runs before each test, so tests may change any table slot or record saved here. Everything
    // is saved before the first write, because fill and the name changes below overwrite it in
    // place.
    void SetUp() override
    {
        keepd.assign(dscrtab, dscrtab + DSCRCAP);
        keeps.assign(spelldscrtab, spelldscrtab + SPELLDSCRCAP);
        // The flag arrays run beside the pointer tables, so they are saved and zeroed with them;
        // fill changes only the pointers.
        std::memcpy(keepdh, dscrheap, sizeof keepdh);
        std::memcpy(keepsh, spelldscrheap, sizeof keepsh);
        std::memset(dscrheap, 0, sizeof dscrheap);
        std::memset(spelldscrheap, 0, sizeof spelldscrheap);
        keepmon = monster[5];
        keepmon6 = monster[6];
        keepspell = spell[40];
        keepnation = nation[20];
        // Keys and texts alternate, a key in each even slot. One leading colon marks a shipped
        // block and two an override. Monster 5 can be found by number and by name, with different
        // texts, so a result tells which key won.
        fill(dscrtab, DSCRCAP,
             {":mon5", "A shipped text of the fifth.", "::mon5", "The mod's text of the fifth.", ":Ash Hound",
              "The first hound.", ":Ash Hound", "The later hound.", ":Income", "Gold a month.", ":Unrest",
              "Gold a month, twice keyed.", ":mon6", "", ":era2 nation20", "Told by number.", ":era2 Velmark",
              "Told by name.", ":brief Cold", "The cold side."});
        fill(spelldscrtab, SPELLDSCRCAP,
             {":Frost Lance", "The earlier lance.", ":Frost Lance", "The later lance.", ":details Frost Lance",
              "Shipped details.", "::details Frost Lance", "The mod's details."});
        // The names must match the keys above for lookups by name to succeed. "Quiet One" has no
        // block, so monster 6 has only its empty text under its number.
        std::snprintf(monster[5].name, sizeof monster[5].name, "%s", "Ash Hound");
        std::snprintf(monster[6].name, sizeof monster[6].name, "%s", "Quiet One");
        std::snprintf(spell[40].name, sizeof spell[40].name, "%s", "Frost Lance");
        std::snprintf(nation[20].name, sizeof nation[20].name, "%s", "Velmark");
        // The era is part of the key: with 2 here, nation 20 matches ":era2 nation20" and ":era2
        // Velmark".
        nation[20].era = 2;
    }
    // Copying the whole tables back also undoes slots a single test changed, and the records
    // regain every field, not just the name or era.
    void TearDown() override
    {
        std::copy(keepd.begin(), keepd.end(), dscrtab);
        std::copy(keeps.begin(), keeps.end(), spelldscrtab);
        std::memcpy(dscrheap, keepdh, sizeof keepdh);
        std::memcpy(spelldscrheap, keepsh, sizeof keepsh);
        monster[5] = keepmon;
        monster[6] = keepmon6;
        spell[40] = keepspell;
        nation[20] = keepnation;
    }
    // Stores the pointers themselves, so the lines must outlive the call, as string literals do.
    // The list and its end mark must fit within cap, which bounds only the clearing that follows.
    static void fill(const char **tab, int cap, std::initializer_list<const char *> lines)
    {
        int i = 0;
        for (const char *l : lines) tab[i++] = l;
        // The end mark goes right after the last text: the 20 strings of the first table fill
        // slots 0 to 19, and dscrend lands in 20. What the old table held beyond it is then nulled
        // up to the first null.
        tab[i++] = dscrend;
        while (i < cap && tab[i]) tab[i++] = nullptr;
    }
    std::vector<const char *> keepd, keeps;
    bool keepdh[DSCRCAP], keepsh[SPELLDSCRCAP];
    monrec keepmon, keepmon6;
    spellrec keepspell;
    nationrec keepnation;
};

TEST_F(Descriptions, TheKeyRules)
{
    struct row {
        const char *what;
        int got;
        const char *want;
    };
    // The lookups run while this array is built and give numbers; dscrtext turns those into texts
    // only in the loop below.
    const row rows[] = {
        {"an override beats the shipped block", getdscrf("mon%d", 5), "The mod's text of the fifth."},
        {"the monster's own lookup", mondscr(5), "The mod's text of the fifth."},
        {"case is ignored", getdscrf("INCOME"), "Gold a month."},
        {"of two shipped blocks the later", getdscrf("Ash Hound"), "The later hound."},
        {"a nation's era text by number", eradscr(20), "Told by number."},
        {"a brief text", getdscrf("brief %s", "Cold"), "The cold side."},
    };
    for (const row &r : rows) EXPECT_STREQ(dscrtext(r.got), r.want) << r.what;
    // The two tables settle duplicates in opposite ways: "Ash Hound" gives its second block,
    // "Frost Lance" its first.
    EXPECT_STREQ(spelldscrtext(getspldscr(40)), "The earlier lance.") << "the spell table takes the earlier";
    EXPECT_STREQ(spelldscrtext(getspldetdscr(40)), "The mod's details.") << "spell details: the override first";
}

TEST_F(Descriptions, WhatFindsNothingGivesTheFallback)
{
    // Zero is the "nothing found" result, and both text functions turn it into a fallback
    // sentence, which differs in its capital letter.
    EXPECT_EQ(getdscrf("no such key"), 0);
    EXPECT_STREQ(dscrtext(0), "no description available");
    EXPECT_STREQ(spelldscrtext(0), "No description available.");
    EXPECT_EQ(mondscr(6), 0) << "an empty text counts as none";
    EXPECT_EQ(mondscr(-1), 0);
    EXPECT_EQ(mondscr(99999), 0) << "a mod naming a monster past the table";
    EXPECT_EQ(getspldscr(-1), 0);
    EXPECT_EQ(eradscr(500), 0);
    EXPECT_EQ(summarydscr(20), 0);
    EXPECT_EQ(briefdscr(-3), 0);
    const std::string longkey(2600, 'k');
    EXPECT_EQ(getdscrf("%s", longkey.c_str()), 0) << "a key longer than any entry finds nothing";
    // Here the result is -1, where getdscrf gives 0, so callers can't test both in the same way.
    EXPECT_EQ(finddscr(longkey.c_str(), "mon5"), -1);
}

TEST_F(Descriptions, ANationFallsBackToItsName)
{
    nation[20].era = 2;
    // Seven pairs come before this key, so it sits in slot 14; adding a pair ahead of it in SetUp
    // would shift it. Its text in slot 15 stays, but nation 20 now matches only ":era2 Velmark".
    dscrtab[14] = ":era2 nation21";  // the number no longer matches
    EXPECT_STREQ(dscrtext(eradscr(20)), "Told by name.");
}

// EXPECT_EXIT runs each call in a child process, so the exit doesn't stop the test run. A spell
// number of 8000 ends the program, while -1 merely finds nothing.
TEST(DescriptionsDeath, BadSpellNumbersEndTheProgram)
{
    EXPECT_EXIT(getspldscr(8000), testing::ExitedWithCode(1), "getspldscr: bad splnr");
    EXPECT_EXIT(getspldetdscr(8000), testing::ExitedWithCode(1), "getspldetdscr: bad splnr");
}

}  // namespace
