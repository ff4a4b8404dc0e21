// A month given through the order menus and letters is the month hosted:
// on the fixture game's turn screen a script orders research, preaching, a
// search, a patrol, a ritual, a fort, a lab and a temple, calls the dead
// pretender and gathers blood slaves; the order file is written as the turn loop writes it, the built
// program hosts the game, and the hosted world shows every order's effect
// with what it set aside spent once. The game's own data stays in a child
// process, so the suites after this one find the tables as they were.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "gui/areas/areas.h"
#include "gui/areas/guistep.h"
#include "gui/box/boxrec.h"
#include "gui/boxes/boxstyle.h"
#include "gui/dialogs/boxmsg.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "gui/record/record.h"
#include "media/sprite/sprstore.h"
#include "runtime/seam.h"
#include "screens/turn/turnstate.h"
#include "screens/turn/viewland.h"
#include "tests/host/scenario.h"
#include "tests/screens/turn/screenfix.h"
#include "world/armies/hostorder.h"
#include "world/game/prefs.h"
#include "world/game/settings.h"
#include "world/orders/infolevel.h"
#include "world/provinces/fort.h"

using namespace scen;

namespace monthhostedtest {

constexpr int FIELD = 2;            // the nation's second province, no fort yet
constexpr int RITUAL = 488;         // a Death ritual of the game's data: 10 gems
constexpr int DEATH = 5, EARTH = 3, FIRE = 0, HOLY = 9, BLOOD = 8;
constexpr int KIND = 30;            // the commanders' monster type

int firstprov = 1;
void playhuman() { viewland(firstprov, HUMAN, 0, GAME, TURN, GAMENR, 0, WORLDKEY); }

enum step : int {
    played = 0,
    notordered = 10,
    hostfailed = 11,
    notloaded = 12,
    nobuildings = 13,
    notpaid = 14,
    noritual = 15,
    noresearch = 16,
    nosearch = 17,
    ordersdropped = 18,
    noslaves = 19,
    twicepaid = 20,
    nocall = 21,
};

struct who {
    int cnr;
    int lnr;
    std::vector<int> paths;  // (path, level) pairs
};
constexpr int researcher = 3, preacher = 4, searcher = 5, fortbuilder = 6, labbuilder = 7, templebuilder = 8,
              ritualist = 9, gatherer = 10, carrier = 11, patroller = 12, caller = 13;

void makecommanders()
{
    const who all[] = {
        {researcher, 1, {FIRE, 2}},     {preacher, 1, {HOLY, 1}},   {searcher, 1, {EARTH, 2}},
        {fortbuilder, FIELD, {}},       {labbuilder, FIELD, {FIRE, 1}}, {templebuilder, FIELD, {HOLY, 1}},
        {ritualist, 1, {DEATH, 1}},     {gatherer, 1, {}},          {carrier, 1, {}},
        {patroller, 1, {}},             {caller, 1, {HOLY, 2}},
    };
    for (const who &w : all) {
        const int u = 10 + w.cnr;
        setunit(u, KIND, 10, w.lnr, HUMAN);
        char name[36];
        std::snprintf(name, sizeof name, "Fixture Hand %d", w.cnr);
        setcom(w.cnr, u, name);
        for (size_t i = 0; i + 1 < w.paths.size(); i += 2) com[w.cnr].path[w.paths[i]] = static_cast<uint8_t>(w.paths[i + 1]);
    }
    com[carrier].gems[BLOOD] = 7;
}

// One visit of the turn screen: a look, the commander's token clicked, the
// lines, the month ended.
std::string order(int cnr, int lnr, std::initializer_list<std::string> lines)
{
    firstprov = lnr;
    const std::string look = recordscreen(playhuman, "-\n");
    const std::string token = turnfx::areamiddle(look, 600000 + cnr);
    if (token.empty()) return "";
    std::string s = "-\nclick " + token + "\n-\n";
    for (const std::string &l : lines) s += l + "\n-\n";
    s += "type e\n";
    return recordscreen(playhuman, s.c_str());
}

int playandhost(const sandbox &box)
{
    buildworld();
    land[FIELD].owner = land[FIELD].fortowner = HUMAN;
    land[1].lab = 1;
    land[1].temple = 1;
    kingdom[HUMAN].gold = 5000;
    kingdom[HUMAN].gems[DEATH] = 50;
    spellstuff[HUMAN].reslevel[0] = 1;
    spellbook[HUMAN][0] = RITUAL;
    spellbook[HUMAN][1] = -1;
    makecommanders();
    // The nation's pretender lies dead, waiting to be called back.
    unit[0].hp = 0;
    unit[0].lnr = -1;
    writeworld();
    initsprites(VRN_BUILD_DATA);
    prefs.warnendturn = 0;
    settings.maxfps = 50;
    guistep = guistepstate{};
    boxes[0] = boxrec{};
    boxhigh = -1;
    resetboxstyle();
    dialogsstart();
    seamfix(5);
    clearinfocache();
    const int gold = kingdom[HUMAN].gold;
    order(researcher, 1, {"type R"});
    order(preacher, 1, {"type P"});
    order(searcher, 1, {"type S"});
    order(patroller, 1, {"type X"});
    order(gatherer, 1, {"type V"});
    order(caller, 1, {"type G"});
    order(ritualist, 1, {"key space", "clickon Cast Ritual Spell", "clickon Raise the Hollow"});
    // The lab and the temple through the menu; the fort through the menu
    // twice, the second order taking back the first's gold.
    order(labbuilder, FIELD, {"key space", "clickon Construct Building", "clickon Build lab"});
    order(templebuilder, FIELD, {"key space", "clickon Construct Building", "clickon Build temple"});
    order(fortbuilder, FIELD, {"key space", "clickon Construct Building", "clickon Build "});
    order(fortbuilder, FIELD, {"key space", "clickon Construct Building", "clickon Build "});
    stoprecording();
    seamunfix();
    const int orders[][2] = {{researcher, ho_research}, {preacher, ho_preach}, {searcher, ho_search},
                             {patroller, ho_patrol},     {ritualist, ho_ritual}, {labbuilder, ho_buildlab},
                             {templebuilder, ho_buildtemple}, {fortbuilder, ho_buildfort}, {caller, ho_callgod}};
    for (const auto &o : orders)
        if (com[o[0]].hostorder != o[1]) {
            std::fprintf(stderr, "commander %d has order %d\n", o[0], com[o[0]].hostorder);
            return notordered;
        }
    const int forttype = com[fortbuilder].orderarg[0];
    const int cost = labcost(HUMAN, FIELD) + templecost(HUMAN, FIELD) + fortcost(HUMAN, forttype);
    if (kingdom[HUMAN].gold != gold - cost) {
        std::fprintf(stderr, "gold %d, expected %d\n", kingdom[HUMAN].gold, gold - cost);
        return twicepaid;
    }
    if (kingdom[HUMAN].gems[DEATH] != 40 || com[gatherer].gems[BLOOD] != 7) return notpaid;
    int units = 0;
    for (int u = 0; u <= highestunit; u++) units += unit[u].hp > 0 && unit[u].owner == HUMAN;
    writeorders(HUMAN, PASSWORD);
    const result r = hostgame(box);
    if (r.code != 0) {
        std::fprintf(stderr, "%s\n%s\n", r.err.c_str(), r.log.c_str());
        return hostfailed;
    }
    if (!loadhosted()) return notloaded;
    if (land[FIELD].lab == 0 || land[FIELD].temple == 0) return nobuildings;
    if (land[FIELD].fortbuild != forttype && land[FIELD].fortnr != forttype) return nobuildings;
    int after = 0;
    for (int u = 0; u <= highestunit; u++) after += unit[u].hp > 0 && unit[u].owner == HUMAN;
    if (after <= units) return noritual;
    int points = 0;
    for (int s = 0; s < NSCHOOLS; s++) points += spellstuff[HUMAN].respoints[s];
    if (points <= 0) return noresearch;
    if (land[1].searched[HUMAN][EARTH] == 0) return nosearch;
    // A search ends with the month; the others stand until changed.
    for (int c : {researcher, preacher, patroller})
        if (com[c].hostorder == ho_defend) {
            std::fprintf(stderr, "commander %d dropped his order\n", c);
            return ordersdropped;
        }
    if (com[gatherer].gems[BLOOD] != 7) return noslaves;
    if (kingdom[HUMAN].rebirth <= 0 && unit[0].hp <= 0) return nocall;
    return played;
}

TEST(MonthHosted, TheOrdersGivenOnTheTurnScreenAreTheMonthHosted)
{
    sandbox box;
    std::fflush(nullptr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) _exit(playandhost(box));
    int st = 0;
    ASSERT_EQ(waitpid(pid, &st, 0), pid);
    ASSERT_TRUE(WIFEXITED(st)) << "the child ended by a signal";
    const char *what[] = {"an order was not given on the screen", "hosting failed", "the hosted world could not be read",
                          "the lab, temple or fort is not there", "the ritual's gems or the slaves went astray",
                          "the ritual raised nothing", "no research was done", "the province was not searched",
                          "a standing order was dropped", "the gathered slaves went astray",
                          "the treasury paid other than once", "the pretender was not called"};
    const int code = WEXITSTATUS(st);
    EXPECT_EQ(code, played) << (code >= 10 && code <= 21 ? what[code - 10] : "exit code");
}

}  // namespace monthhostedtest
