// The event commands of a mod and the event lookups.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "world/game/calendar.h"
#include "world/tables/event.h"
#include "world/tables/evtkeys.h"
#include "events/evtlookup.h"
#include "mods/core/builtindata.h"
#include "mods/parsers/parsers.h"
#include "tests/mods/parsers/modrun.h"
#include "world/tables/worldrecs.h"

namespace {

// A small shipped table: rows 0..9 in use, the end row at 10.
void shippedevents()
{
    // Starts from a reset table, so that texts, requirements and effects of an earlier test do not
    // show up in the rows compared later.
    resetevents();
    for (int e = 0; e < 10; e++) {
        std::snprintf(event[e].text, EVTTEXTLEN, "Shipped event %d", e);
        event[e].rarity = static_cast<int8_t>(e % 3);
    }
    event[10].rarity = evtrare_end;
}

// The order in SetUp matters. restoremoddata() first undoes what came before, then the small table
// is written, and keepbuiltintables() comes last, because the state it keeps is what
// restoremoddata() brings back later. Keeping before writing would lose the ten shipped rows on
// the next restore.
class ModEvents : public ::testing::Test {
protected:
    void SetUp() override
    {
        restoremoddata();
        shippedevents();
        keepbuiltintables();
    }
    void TearDown() override { restoremoddata(); }
};

// Writes rows from to to, both included, in the layout of the expected dump file. A zero key ends
// a list early; a full list has no such mark and ends with its array.
std::string dumprows(int from, int to)
{
    std::ostringstream o;
    for (int e = from; e <= to; e++) {
        o << e << ' ' << int(event[e].rarity) << " \"" << event[e].text << "\"\n";
        for (auto &p : event[e].req) {
            if (!p[0]) break;
            o << " req " << p[0] << ' ' << p[1] << '\n';
        }
        for (auto &p : event[e].eff) {
            if (!p[0]) break;
            o << " eff " << p[0] << ' ' << p[1] << '\n';
        }
    }
    return o.str();
}

TEST_F(ModEvents, FixtureModFillsTheFirstFreeRowsFromThirtyFiveHundred)
{
    runmod(parsemodevents, fixturetext("events.zqm"));
    EXPECT_EQ(dumprows(3500, 3503), fixturetext("events.dump"));
    // The rows below 3500 are free, but mods never take them.
    EXPECT_EQ(event[10].rarity, evtrare_free);
    EXPECT_EQ(event[3499].rarity, evtrare_free);
    // The end mark has moved from row 10 to the last row of the table, so that rows from 3500 on
    // lie before it.
    EXPECT_EQ(event[MAXEVENTS - 1].rarity, evtrare_end);
    EXPECT_STREQ(event[MAXEVENTS - 1].text, "end");
}

TEST_F(ModEvents, ListsDropTheThirteenthRequirementAndTheTwentyFirstEffect)
{
    std::string mod = "#newevent\n#rarity 1\n";
    // The values count up from 1, so the last slot tells which entry was dropped: 12 means the
    // thirteenth was left out, while 13 would mean it had overwritten the twelfth. The effects
    // work the same way with 20 and 21.
    for (int k = 0; k < 13; k++) mod += "#req_code " + std::to_string(k + 1) + "\n";
    for (int k = 0; k < 21; k++) mod += "#gold " + std::to_string(k + 1) + "\n";
    mod += "#end\n";
    runmod(parsemodevents, mod);
    EXPECT_EQ(event[3500].req[EVTREQS - 1][1], 12);
    EXPECT_EQ(event[3500].eff[EVTEFFS - 1][1], 20);
}

TEST_F(ModEvents, ClearAllEventsFreesTheShippedRowsToo)
{
    runmod(parsemodevents, "#clearallevents\n#newevent\n#rarity 2\n#end\n");
    EXPECT_EQ(event[0].rarity, evtrare_free);
    EXPECT_STREQ(event[0].text, "Insert event message here");
    // Even with row 0 free again, the new event goes to row 3500.
    EXPECT_EQ(event[3500].rarity, 2);
    EXPECT_EQ(event[MAXEVENTS - 1].rarity, evtrare_end);
}

TEST_F(ModEvents, RestoreGivesTheShippedTableBack)
{
    // A copy of the raw bytes of the whole table, so the comparison also covers free rows and the
    // bytes behind the end of each text.
    std::vector<char> before(reinterpret_cast<char *>(event), reinterpret_cast<char *>(event) + sizeof event);
    runmod(parsemodevents, fixturetext("events.zqm"));
    runmod(parsemodevents, "#clearallevents\n");
    restoremoddata();
    EXPECT_EQ(std::memcmp(before.data(), event, sizeof event), 0);
}

TEST_F(ModEvents, BuiltInDataPlacesEventsAtTheirRowsAndModsCannot)
{
    // The higher row is given first on purpose: the end mark must follow row 1000, the highest
    // written, and not row 0, the last written.
    loadbuiltintext("#newevent 1000\n#msg \"At row one thousand\"\n#rarity -9\n#end\n"
                    "#newevent 0\n#msg \"At row zero\"\n#rarity 1\n#end\n",
                    "builtin.txt");
    EXPECT_STREQ(event[1000].text, "At row one thousand");
    EXPECT_EQ(event[1000].rarity, -9);
    EXPECT_STREQ(event[0].text, "At row zero");
    // The table ends right behind the highest row the data wrote.
    EXPECT_EQ(event[1001].rarity, evtrare_end);
    // A number after a mod's #newevent means nothing: the row is the first free one.
    runmod(parsemodevents, "#newevent 1000\n#msg \"Modded\"\n#rarity 2\n#end\n");
    EXPECT_STREQ(event[1000].text, "At row one thousand");
    EXPECT_STREQ(event[3500].text, "Modded");
}

using ModEventsDeath = ModEvents;

TEST_F(ModEventsDeath, FatalCommands)
{
    struct row {
        const char *mod, *msg;
    };
    const row rows[] = {
        {"#newevent\n#selectspell 5\n", "You must end modding the event before using a #new\\.\\.\\. or #select\\.\\.\\. command \\(selectspell 5\\)"},
        {"#newevent\n#rarity\n#end\n", "bad rarity for event"},
        {"#newevent\n#req_monster \"Nobody\"\n", "Bad #req_monster command, no monster called 'Nobody'"},
    };
    // Each statement runs in a child process that is expected to exit with code 1, so the
    // half-read mod leaves nothing behind for the next row.
    for (const row &r : rows) EXPECT_EXIT(runmod(parsemodevents, r.mod), ::testing::ExitedWithCode(1), r.msg) << r.mod;
    // Built-in data may only take the rows below those of the mods.
    const row builtin[] = {
        {"#newevent 3500\n", "Bad #newevent command \\[3500\\]"},
        {"#newevent -4\n", "Bad #newevent command \\[-4\\]"},
    };
    for (const row &r : builtin)
        EXPECT_EXIT(loadbuiltintext(r.mod, "builtin.txt"), ::testing::ExitedWithCode(1), r.msg) << r.mod;
}

// The keyword tables against the key vocabulary: every command's key, range
// and reading, one line per keyword.
void checkkeys(const evkeyrow *rows, int n, const char *file)
{
    // Maps each keyword to its whole line of the vocabulary file. A word listed twice takes one
    // entry only, so the size check below also notices duplicates.
    std::map<std::string, std::string> want;
    std::istringstream in(fixturetext(file));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string key, word;
        ls >> key >> word;
        want[word] = line;
    }
    ASSERT_EQ(static_cast<int>(want.size()), n) << file;
    for (int i = 0; i < n; i++) {
        const evkeyrow &r = rows[i];
        // The units digit of kind picks the letter and must stay within 0 to 6; a kind of 10 or
        // more reads as "rep". So 16 gives "t rep" and 1 gives "m set".
        const char kinds[] = {'n', 'm', 'i', 0, 0, 0, 't'};
        std::ostringstream got;
        got << r.key << ' ' << r.word << ' ' << r.lo << ' ' << r.hi << ' ' << kinds[r.kind % 10] << ' '
            << (r.kind >= 10 ? "rep" : "set");
        // A keyword the file does not list yields an empty string here, so the row fails with its
        // number instead of ending the run.
        EXPECT_EQ(got.str(), want[r.word]) << "row " << i;
    }
}

TEST(EventKeys, TablesMatchTheKeyVocabularyRowByRow)
{
    // Adding or removing a keyword means changing the count here and the vocabulary file together.
    EXPECT_EQ(NEVREQKEYS, 165);
    EXPECT_EQ(NEVEFFKEYS, 149);
    checkkeys(evreqkeys, NEVREQKEYS, "evreq.txt");
    checkkeys(eveffkeys, NEVEFFKEYS, "eveff.txt");
}

TEST(EventKeys, LongerFlagWordsAreTestedFirst)
{
    for (const auto *tab : {evreqkeys, eveffkeys}) {
        const int n = tab == evreqkeys ? NEVREQKEYS : NEVEFFKEYS;
        for (int i = 0; i < n; i++)
            for (int j = i + 1; j < n; j++) {
                // Only a row whose lo equals hi is checked as the earlier one. It must not be the
                // beginning of a later word: "ab" before "abc" would fail, "abc" before "ab"
                // passes.
                if (tab[i].lo != tab[i].hi) continue;
                EXPECT_NE(std::strncmp(tab[j].word, tab[i].word, std::strlen(tab[i].word)), 0)
                    << tab[i].word << " hides " << tab[j].word;
            }
    }
}

TEST(EventLookups, OccurrencesTextsIdentifiersAndTheStandingWorldEvent)
{
    resetevents();
    for (int e = 0; e < 4; e++) {
        std::snprintf(event[e].text, EVTTEXTLEN, "Row %d says hello", e);
        event[e].rarity = 1;
    }
    event[4].rarity = evtrare_end;
    addevteff(0, 40, 7);
    addevteff(2, 79, 3);
    addevteff(2, 79, 5);
    addevteff(2, 40, 7);
    addevtreq(2, 59, 11);
    addevtreq(2, 59, 12);

    EXPECT_EQ(evteffn(0, 40, -5, 0), -5);  // row 0 is never inspected
    // The third argument is the answer when nothing is found and the fourth counts occurrences
    // from 0. Row 2 holds key 79 with 3 and then 5, so occurrence 2 does not exist and gives the
    // fallback -1.
    EXPECT_EQ(evteffn(2, 79, 0, 0), 3);
    EXPECT_EQ(evteffn(2, 79, 0, 1), 5);
    EXPECT_EQ(evteffn(2, 79, -1, 2), -1);
    EXPECT_EQ(evtreqn(2, 59, 0, 1), 12);
    EXPECT_EQ(evteffhas(2, 79, 5), 1);
    EXPECT_EQ(evteffhas(2, 79, 4), 0);
    EXPECT_EQ(eventbyid(7), 0);  // the identifier search reads every row
    EXPECT_EQ(eventbyid(8), -1);
    // Part of the text is enough: "Row 3" finds "Row 3 says hello".
    EXPECT_EQ(eventbytext("Row 3"), 3);
    EXPECT_EQ(eventbytext("Row 9"), -1);

    cleargec();
    // With row 2 standing in slot 4, turn 5 gives the first value of key 79, which is 3; turn 0
    // gives the fallback. The global turn is put back afterwards for other tests.
    gecevt[4] = 2;
    const int was = turn;
    turn = 5;
    EXPECT_EQ(ggea(79, 0), 3);
    turn = 0;
    EXPECT_EQ(ggea(79, -2), -2);
    turn = was;
    resetevents();
}

}  // namespace
