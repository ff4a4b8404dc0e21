// The shared table operations of the mod commands.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "world/tables/merctempl.h"
#include "world/tables/item.h"
#include "world/units/monpath.h"
#include "mods/core/builtindata.h"
#include "mods/core/modtext.h"
#include "mods/core/modbackup.h"
#include "mods/core/tableops.h"
#include "runtime/heap.h"
#include "runtime/strutil.h"
#include "world/tables/dscr.h"
#include "world/nations/names.h"
#include "world/nations/nation.h"
#include "world/provinces/poptypes.h"
#include "world/tables/monster.h"

namespace {

constexpr int mnr = 4321;

void keys(int m, std::initializer_list<int64_t> want)
{
    int i = 0;
    for (int64_t k : want) EXPECT_EQ(monster[m].attr[i++].key, k) << i;
    EXPECT_EQ(monster[m].attr[i].key, 0);
}

TEST(TableOps, MonsterAttributesReplaceRemoveAndAppend)
{
    clearmonster(mnr, 1, 1, 1);
    EXPECT_EQ(setmonattr(mnr, 100, 1, 1), 0);
    EXPECT_EQ(setmonattr(mnr, 200, 2, 1), 1);
    EXPECT_EQ(setmonattr(mnr, 300, 3, 1), 2);
    EXPECT_EQ(setmonattr(mnr, 200, 9, 1), 1);   // replaced in place
    EXPECT_EQ(monster[mnr].attr[1].value, 9);
    EXPECT_EQ(setmonattr(mnr, 200, 0, 1), 1);   // value 0 removes, order kept
    keys(mnr, {100, 300});
    EXPECT_EQ(setmonattr(mnr, 100, 5, 0), 2);   // append mode adds a second pair
    keys(mnr, {100, 300, 100});
    EXPECT_EQ(setmonattr(mnr, 400, 0, 0), -1);  // nothing to store
    EXPECT_EQ(setmonattr(mnr, 0, 5, 1), -1);
    EXPECT_EQ(setmonattr(-1, 5, 5, 1), -1);
    EXPECT_EQ(setmonattr(monstercap, 5, 5, 1), -1);
    for (int k = 0; k < monattrcap; k++) setmonattr(mnr, 1000 + k, 1, 0);
    EXPECT_EQ(setmonattr(mnr, 5000, 1, 0), -1);  // full
}

TEST(TableOps, ItemAttributesRemoveTheFirstOfThree)
{
    const int inr = 1500;
    modclearitem(inr);
    setitemattr(inr, 11, 1, 1);
    setitemattr(inr, 22, 2, 1);
    setitemattr(inr, 33, 3, 1);
    setitemattr(inr, 11, 0, 1);
    EXPECT_EQ(item[inr].attr[0].key, 22);
    EXPECT_EQ(item[inr].attr[1].key, 33);
    EXPECT_EQ(item[inr].attr[2].key, 0);
    clearitemattr(inr, 33);
    EXPECT_EQ(item[inr].attr[1].key, 33);
    EXPECT_EQ(item[inr].attr[1].value, 0);
    EXPECT_STREQ(item[inr].name, "an item");
    EXPECT_EQ(item[inr].type, 8);
    EXPECT_EQ(item[inr].path2, -1);
}

TEST(TableOps, NationAttributesAppendAndRemoveAll)
{
    const int nat = 300;
    nationrec &n = nation[nat];
    std::memset(&n, 0, sizeof n);
    EXPECT_EQ(setnatattr(nat, 7, 1, 1), 0);
    EXPECT_EQ(setnatattr(nat, 7, 2, 0), 1);  // a second pair with the same key
    EXPECT_EQ(setnatattr(nat, 8, 3, 1), 2);
    EXPECT_EQ(setnatattr(nat, 7, 4, 1), 0);  // replace finds the first
    EXPECT_EQ(n.attrval[0], 4);
    remnatattr(nat, 7);
    EXPECT_EQ(n.attrkey[0], 8);
    EXPECT_EQ(n.attrkey[1], 0);
    setnatattr(nat, 9, 1, 0);
    remnatattr(nat, -1);
    EXPECT_EQ(n.attrkey[0], 0);
    EXPECT_EQ(setnatattr(nat, 0, 1, 1), -1);
    EXPECT_EQ(setnatattr(-1, 5, 1, 1), -1);
}

TEST(TableOps, NationRecruitmentMarkersAreMadeBeforeInserting)
{
    const int nat = 301;
    nationrec &n = nation[nat];
    std::memset(&n, 0, sizeof n);
    n.rec[0] = -2;
    n.rec[1] = -1;
    addnatrec(nat, 10, 0);    // unit
    addnatrec(nat, 20, -2);   // commander
    addnatrec(nat, 30, -3);   // foreign unit
    addnatrec(nat, 40, -4);   // foreign commander
    const int want[] = {10, -2, 20, -3, 30, -4, 40, -5, -6, -1};
    for (int i = 0; i < 10; i++) EXPECT_EQ(n.rec[i], want[i]) << i;
    EXPECT_EQ(n.rec[NATRECS - 1], -1);
    addnatrec(nat, -5, 0);  // a negative type is never a marker
    EXPECT_EQ(n.rec[0], 10);

    addnatgod(nat, 500);
    addnatgod(nat, -501);
    addnatgod(nat, 500);
    EXPECT_EQ(n.god[0], 500);
    EXPECT_EQ(n.god[1], -501);
    EXPECT_EQ(n.god[2], 0);
}

TEST(TableOps, PopulationRecruitmentInsertsBeforeItsMarker)
{
    poptype[7][0] = -2;
    poptype[7][1] = -1;
    EXPECT_EQ(addpoprec(7, 100, -2), 0);
    EXPECT_EQ(addpoprec(7, 101, -2), 1);
    EXPECT_EQ(addpoprec(7, 200, -1), 3);
    const int want[] = {100, 101, -2, 200, -1};
    for (int i = 0; i < 5; i++) EXPECT_EQ(poptype[7][i], want[i]);
    EXPECT_EQ(addpoprec(7, -1, -2), -1);
    EXPECT_EQ(addpoprec(7, 5, -9), -1);
}

TEST(TableOps, MagicPathsOfAType)
{
    resetmonpaths();
    newsa(50, 3, 2);
    newsa(51, 1, 1);
    newsa(50, 3, 4);   // a fixed path only changes its level
    newsa(50, 30, 1);
    newsa(50, 30, 1);  // other codes add another row
    newsa(50, -1, 1);
    newsa(50, 2, 0);
    EXPECT_EQ(monpathlist[0].level, 4);
    EXPECT_EQ(monpathlist[3].code, 30);
    EXPECT_EQ(monpathlist[4].mnr, -1);
    copymonster(52, 50);
    remsa(50);
    EXPECT_EQ(monpathlist[0].mnr, 51);
    int rows52 = 0;
    for (int i = 0; i < MONPATHROWS && monpathlist[i].mnr >= 0; i++) rows52 += monpathlist[i].mnr == 52;
    EXPECT_EQ(rows52, 3);
    resetmonpaths();
}

TEST(TableOps, DescriptionsGoBehindTheBuiltInEnd)
{
    resetdscrs();
    dscrtab[0] = ":Wolf";
    dscrtab[1] = "A built-in wolf.";
    dscrtab[2] = dscrend;
    basedescrend = -1;
    EXPECT_EQ(finddscr(nullptr, "wolf"), 1);
    setdescr(":Wolf", "A modded wolf.");
    EXPECT_EQ(basedescrend, 2);
    EXPECT_EQ(finddscr(nullptr, "Wolf"), 3);
    EXPECT_STREQ(dscrtab[4], ":end");
    setdescr(":Wolf", "Replaced again.");  // a key a mod added is replaced
    EXPECT_STREQ(dscrtab[3], "Replaced again.");
    EXPECT_STREQ(dscrtab[4], ":end");
    restoredescrs();
    EXPECT_EQ(finddscr(nullptr, "Wolf"), 1);
    EXPECT_EQ(dscrtab[3], nullptr);
    EXPECT_EQ(basedescrend, -1);
    resetdscrs();
}

// Each description is held against the entries behind the built-in end
// through short sums of their texts: the table must come out as the plain
// search (the first key entry from that end that is ":end" or the key; the
// entries between keys are texts) leaves it.
TEST(TableOps, DescriptionsMatchThePlainSearch)
{
    constexpr int slots = 64;
    std::vector<std::string> model(slots);  // "" for an empty slot
    model[0] = ":Wolf";
    model[1] = "A built-in wolf.";
    model[2] = ":end";
    resetdscrs();
    dscrtab[0] = ":Wolf";
    dscrtab[1] = "A built-in wolf.";
    dscrtab[2] = dscrend;
    basedescrend = -1;
    auto plainadd = [&](const std::string &key, const std::string &text) {
        int idx = 2;
        while (idx < slots && !(model[idx] == ":end" || (!model[idx].empty() && model[idx] == key))) idx += 2;
        ASSERT_LT(idx, slots - 2);
        if (model[idx] == ":end") model[idx + 2] = ":end";
        model[idx] = key.substr(0, 51);
        model[idx + 1] = text.substr(0, 1999);
    };
    const std::string same32(32, 'k');
    const std::string longkey = ":" + std::string(60, 'L');
    const std::pair<std::string, std::string> steps[] = {
        {":Wolf", "w1"},                 // behind the end, not the built-in one
        {":wolf", "w2"},                 // differs in case only: its own entry
        {":Wolf", "w3"},                 // replaced
        {":" + same32 + "1", "a"},       // the same first 32 characters ...
        {":" + same32 + "2", "b"},       // ... and two entries
        {":" + same32 + "1", "c"},       // the first of them replaced
        {longkey, "cut"},                // kept cut to 51 characters ...
        {longkey, "again"},              // ... so the long key is never found again
        {"w2", "a text never taken for a key"},  // a key that equals an earlier text
        {":wolf", "w5"},
    };
    for (const auto &[key, text] : steps) {
        plainadd(key, text);
        setdescr(key.c_str(), text.c_str());
        for (int i = 0; i < slots; i++)
            ASSERT_EQ(dscrtab[i] ? std::string(dscrtab[i]) : std::string(), model[i]) << key << " slot " << i;
    }
    // Replacing over and over frees texts whose memory the next ones take.
    for (int round = 0; round < 200; round++) {
        const std::string key = round % 2 ? ":Wolf" : ":wolf";
        const std::string text = "round " + std::to_string(round);
        plainadd(key, text);
        setdescr(key.c_str(), text.c_str());
    }
    for (int i = 0; i < slots; i++)
        ASSERT_EQ(dscrtab[i] ? std::string(dscrtab[i]) : std::string(), model[i]) << "slot " << i;
    restoredescrs();
    EXPECT_EQ(dscrtab[3], nullptr);
    resetdscrs();
}

// A monster's own #descr ("::mon%d") wins over the text a copystats stored
// (":mon%d"), whichever came first; without either the name's text is used.
TEST(TableOps, MonsterDescriptionPrefersItsOwnText)
{
    resetdscrs();
    dscrtab[0] = ":Wolf";
    dscrtab[1] = "A built-in wolf.";
    dscrtab[2] = dscrend;
    basedescrend = -1;
    const int mnr = 7;
    char saved[sizeof monster[0].name];
    std::memcpy(saved, monster[mnr].name, sizeof saved);
    mystrcpy(monster[mnr].name, "Wolf", sizeof monster[mnr].name);
    EXPECT_EQ(mondscr(mnr), 1);
    setdescr("::mon7", "Its own text.");
    setdescr(":mon7", "Copied text.");
    EXPECT_STREQ(dscrtab[mondscr(mnr)], "Its own text.");
    restoredescrs();
    EXPECT_EQ(mondscr(mnr), 1);
    std::memcpy(monster[mnr].name, saved, sizeof saved);
    resetdscrs();
}

TEST(TableOps, FreeRowsAndNewRowValues)
{
    EXPECT_EQ(freemonnbr(), firstnewmonster);
    resetmerctempls();
    EXPECT_EQ(freemercnbr(), 0);
    for (auto &t : merctempl) t.level = 1;
    EXPECT_EQ(freemercnbr(), MERCTEMPLS);
    resetmerctempls();

    clearmonster(mnr, 1, 1, 1);
    EXPECT_EQ(monster[mnr].hp, 10);
    EXPECT_EQ(monster[mnr].mapmove, 2);
    EXPECT_EQ(monster[mnr].shape, shape_humanoid);
    monster[mnr].flags = mf_fireres;
    EXPECT_EQ(removeres(mnr, 9), 1);
    EXPECT_EQ(removeres(mnr, 9), 0);
    EXPECT_EXIT(removeres(-1, 9), ::testing::ExitedWithCode(1), "removeres: bad mnr");
}

}  // namespace

// The tables own the texts the description commands copy: emptying them
// gives every copy back and leaves the entries it does not own (these
// tests' own fixed texts) alone; putting the mods back frees only theirs.
TEST(TableOps, EmptyingTheDescriptionsFreesTheTextsTheyOwn)
{
    resetdscrs();
    setdescr(":Warm", "x");  // the mods' backup of the table is made once and kept
    restoredescrs();
    const long long before = heapinuse();
    modbuiltin = 1;  // as the game data is read
    setdescr(":Ember Hound", "Sparks gather about the hound.");
    modbuiltin = 0;
    keepbuiltintables();
    const int idx = finddscr(nullptr, "Ember Hound");
    ASSERT_GE(idx, 0);
    const long long loaded = heapinuse();
    EXPECT_GT(loaded, before);
    setdescr(":Bear", "A modded bear.");
    restoredescrs();
    EXPECT_EQ(heapinuse(), loaded) << "the mod's texts are freed, the game data's kept";
    setdescr(":Ghost", ":end");  // a text that reads like the end
    setdescr(":Bear", "A modded bear.");
    restoredescrs();
    EXPECT_EQ(heapinuse(), loaded) << "texts behind a text that reads \":end\" are freed too";
    EXPECT_STREQ(dscrtab[idx], "Sparks gather about the hound.");
    resetdscrs();
    EXPECT_EQ(heapinuse(), before);
    dscrtab[0] = ":Fixed";
    dscrtab[1] = "Not the table's.";
    dscrtab[2] = dscrend;
    resetdscrs();
    EXPECT_EQ(dscrtab[0], dscrend);
    EXPECT_EQ(heapinuse(), before);
}

// Reading the game data's name lists again gives the copies of the first
// read back: the memory in use stays level however often the data is read.
TEST(TableOps, ReadingTheNameListsAgainKeepsTheMemoryLevel)
{
    const char *text = "#selectnametype 390\n#clear\n#addname \"Tovin\"\n#addname \"Mereth\"\n#end\n";
    loadbuiltintext(text, "names fixture");
    const long long once = heapinuse();
    for (int k = 0; k < 3; k++) loadbuiltintext(text, "names fixture");
    EXPECT_EQ(heapinuse(), once);
    EXPECT_STREQ(nametype[290][1], "Mereth");
    EXPECT_STREQ(nametype[290][2], "end");
    clearnametype(290);
}
