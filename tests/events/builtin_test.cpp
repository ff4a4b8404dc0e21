// The game's own event table: its mix of classes, the rows the rules need,
// and every row applied once in a province built to take it; every delayed
// chain hosted until its last row comes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "events/engine/global.h"
#include "events/engine/keys.h"
#include "events/engine/process.h"
#include "events/engine/random.h"
#include "events/evtlookup.h"
#include "host/datacheck/checks.h"
#include "host/hostbattle.h"
#include "startup/listings.h"
#include "tests/events/evfix.h"
#include "world/tables/itempick.h"
#include "world/provinces/sites.h"

using namespace evfix;

namespace {

// The built-in rows as the data left them, before the fixture empties the
// table.
const std::vector<eventrec> &builtinevents()
{
    static const std::vector<eventrec> rows = [] {
        debuglevel = 0;
        nocrashbox = 1;
        loadbuiltindata();
        return std::vector<eventrec>(event, event + MAXEVENTS);
    }();
    return rows;
}

void putbackevents()
{
    const std::vector<eventrec> &rows = builtinevents();
    std::copy(rows.begin(), rows.end(), event);
}

bool inert(int e) { return std::strncmp(builtinevents()[e].text, "...", 3) == 0; }

int lastrow()
{
    const std::vector<eventrec> &rows = builtinevents();
    int e = 0;
    while (e < MAXEVENTS && rows[e].rarity != evtrare_end) e++;
    return e - 1;
}

bool haseff(int e, int key) { return evteff(e, key, -99999) != -99999; }
bool hasreq(int e, int key) { return evtreq(e, key, -99999) != -99999; }
int64_t delayof(int e)
{
    int64_t d = -1;
    for (int k : {int(ef::delay), int(ef::delay25), int(ef::delay50)}) d = std::max(d, evteff(e, k, -1));
    return d;
}

// The fixture province 1: nation A holds it with a fort, a laboratory, a
// temple and a site; two mages and a captain stand there with soldiers.
void fixtureprovince()
{
    build();
    putbackevents();
    // The battle count of the month is no part of the world reset.
    for (int &b : provbattles) b = 0;
    landrec &p = land[1];
    p.lab = 1;
    p.temple = 1;
    p.fortnr = 1;
    p.pd = 20;
    p.sites[0] = 10;
    p.domnation = A;
    p.domstr = 3;
    kingdom[A].gold = 1000;
    const int types[3] = {2545, 291, 34};
    const char *names[3] = {"Ilvane", "Borosk", "Tamsin"};
    for (int c = 0; c < 3; c++) {
        unitat(c, types[c], 1, A, 30);
        comat(c, c, names[c]);
    }
    for (int k = 0; k < NPATHS; k++) com[0].path[k] = 2;
    for (int u = 3; u < 13; u++) unitat(u, 30, 1, A, 10);
    turn = 12;
}

TEST(BuiltinEvents, TheEndRowFollowsTheLastShippedRowAndTheFixedTextsStand)
{
    EXPECT_EQ(lastrow(), 3284);
    EXPECT_STREQ(builtinevents()[3285].text, "end");
    const std::pair<int, const char *> fixed[] = {{1000, "A warrior has come "},
                                                  {1500, "A few of the native"},
                                                  {2000, "The plague continue"},
                                                  {2500, "Your priest has fou"},
                                                  {3000, "The Garnet Queen is"}};
    for (auto [e, start] : fixed) {
        EXPECT_EQ(std::strncmp(builtinevents()[e].text, start, std::strlen(start)), 0) << e;
        // Each has a part to play: effects of its own.
        EXPECT_NE(builtinevents()[e].eff[0][0], 0) << e;
    }
}

TEST(BuiltinEvents, ClassesComeInAboutTheShippedProportions)
{
    putbackevents();
    std::map<int, int> n;
    int rows = 0;
    for (int e = 1; e <= lastrow(); e++) {
        if (inert(e)) continue;
        n[event[e].rarity]++;
        rows++;
    }
    EXPECT_GE(rows, 280);
    // The luck classes, as shares of all luck rows, near the shipped
    // 578 : 471 : 423 : 378.
    const double luck = n[-1] + n[-2] + n[1] + n[2];
    const std::pair<int, double> shares[] = {{-1, 578}, {-2, 471}, {1, 423}, {2, 378}};
    for (auto [r, s] : shares) EXPECT_NEAR(n[r] / luck, s / 1850.0, 0.06) << "rarity " << r;
    // Province rows are the largest class; every world class is there.
    for (int r : {-2, -1, 1, 2, 10, 11, 12, 13, 14, 15}) {
        EXPECT_GT(n[0], n[r]) << r;
        EXPECT_GT(n[r], 0) << r;
    }
    EXPECT_GT(n[13], n[14]);
    EXPECT_GT(n[11], n[12] - 1);
}

TEST(BuiltinEvents, TheRowsTheRulesNameAreThere)
{
    putbackevents();
    std::map<int, int> eff;  // effect key -> rows carrying it
    int pregame = 0, named = 0;
    for (int e = 1; e <= lastrow(); e++) {
        if (inert(e)) continue;
        for (const auto &pr : event[e].eff)
            if (pr[0] != 0) eff[int(pr[0])]++;
        pregame += evtreq(e, rk::pregame, 0) > 0;
        named += std::strchr(event[e].text, '[') != nullptr;
    }
    for (int k : {int(ef::worlddarkness), int(ef::worldstorm), int(ef::arena), int(ef::arena2),
                  int(ef::resolvearena1), int(ef::resolvearena2), int(ef::worldritrebate), int(ef::visitors),
                  int(ef::delay), int(ef::delay25), int(ef::delay50), int(ef::delayskip)})
        EXPECT_GT(eff[k], 0) << "effect " << k;
    EXPECT_GE(pregame, 5);
    EXPECT_GE(named, 10);
    // The hurricanes of the Gale Gate, and every kind a ritual queues.
    EXPECT_GT(eventbyid(7), 0);
    // Each arena opening schedules its own fight right after it.
    for (int e = 1; e <= lastrow(); e++) {
        if (haseff(e, ef::arena)) {
            EXPECT_TRUE(haseff(e + 1, ef::resolvearena1)) << e;
        }
        if (haseff(e, ef::arena2)) {
            EXPECT_TRUE(haseff(e + 1, ef::resolvearena2)) << e;
        }
        if (haseff(e, ef::arena) || haseff(e, ef::arena2)) {
            EXPECT_GE(delayof(e), 1) << e;
        }
    }
}

TEST(BuiltinEvents, CodesNamesAndLuckHoldRowByRow)
{
    putbackevents();
    for (int e = 1; e <= lastrow(); e++) {
        if (inert(e)) continue;
        const char *t = event[e].text;
        // A code is set by a row that asks for one, or by the delayed row of
        // a chain.
        if (haseff(e, ef::code)) {
            EXPECT_TRUE(hasreq(e, rk::code) || delayof(e - 1) > 0) << e << " " << t;
        }
        // A name in brackets is a site or an item, and the row uses it.
        if (const char *b = std::strchr(t, '[')) {
            std::string name(b + 1, std::strchr(b, ']') ? std::strchr(b, ']') - b - 1 : 0);
            EXPECT_TRUE(sitename2nr(name.c_str()) >= 0 || itemname2nr(name.c_str()) >= 1) << e << " " << name;
            const bool used = hasreq(e, rk::site) || hasreq(e, rk::foundsite) || hasreq(e, rk::hiddensite) ||
                              evteff(e, ef::addsite, 0) == -1 || evteff(e, ef::hiddensite, 0) == -1 ||
                              evteff(e, ef::revealsite, 0) == 1 || evteff(e, ef::findsite, 0) == -1;
            EXPECT_TRUE(used) << e << " " << name;
        }
        // Placeholders are the ones the text replacement knows.
        for (const char *p = std::strstr(t, "##"); p; p = std::strstr(p + 2, "##")) {
            const char *q = std::strstr(p + 2, "##");
            ASSERT_NE(q, nullptr) << e;
            const std::string ph(p + 2, q - p - 2);
            EXPECT_TRUE(ph == "landname" || ph == "natname" || ph == "godname" || ph == "targname" ||
                        ph == "fulltargname")
                << e << " " << ph;
            // A row that names a target asks for one.
            if (ph == "targname" || ph == "fulltargname") {
                bool targ = false;
                for (const auto &r : event[e].req) targ |= r[0] >= 220;
                EXPECT_TRUE(targ) << e;
            }
            p = q;
        }
    }
    // The luck accounting and every other row check of the start-up test,
    // and the frequency check, over the whole table.
    EXPECT_EXIT(
        {
            checkevents();
            eventcheck();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// Every row applied once: the message and its effect lines are written and
// nothing stops the program.
TEST(BuiltinEvents, EveryRowAppliesInAProvinceBuiltForIt)
{
    int applied = 0;
    for (int e = 1; e <= lastrow(); e++) {
        if (inert(e)) continue;
        fixtureprovince();
        const int before = messagecount();
        processevent(1, e);
        applied++;
        if (evteff(e, ef::notext, 0) > 0) continue;
        ASSERT_GT(messagecount(), before) << e << " " << event[e].text;
        const std::string all = event[e].rarity >= 10 ? messages(B) + messages(-2) : messages(A);
        const char *head = event[e].rarity >= 10 ? "A worldwide event has occured." : "An unexpected event has occured";
        EXPECT_NE(all.find(head), std::string::npos) << e;
        EXPECT_NE(all.find("##EFF"), std::string::npos) << e;
        EXPECT_EQ(all.find("##landname##"), std::string::npos) << e;
        EXPECT_GE(evtuses(e), event[e].rarity < 10 ? 1 : 0) << e;
    }
    EXPECT_GE(applied, 280);
    for (int &b : provbattles) b = 0;
}

// A chain started in the fixture province reaches its last row when the
// months it needs are hosted.
TEST(BuiltinEvents, EveryDelayedChainReachesItsLastRow)
{
    int chains = 0;
    for (int e = 1; e <= lastrow(); e++) {
        if (inert(e) || delayof(e) < 0 || delayof(e - 1) >= 0) continue;
        chains++;
        fixtureprovince();
        // With a skip the chain ends in one of the two rows after it.
        const bool skip = evteff(e, ef::delayskip, 0) > 0;
        processevent(1, e);
        bool reached = false;
        for (int m = 0; m < 2 * delayof(e) + 2 && !reached; m++) {
            turn++;
            rle();
            ege();
            reached = evtuses(e + 1) > 0 || (skip && evtuses(e + 2) > 0);
        }
        EXPECT_TRUE(reached) << "chain from row " << e << " '" << event[e].text << "'";
    }
    EXPECT_GE(chains, 5);
    for (int &b : provbattles) b = 0;
}

}  // namespace
