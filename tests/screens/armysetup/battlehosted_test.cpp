// An army set up on the Army Setup, battle-orders and Position Army screens
// is the army that fights: in the fixture game a script forms two squads
// from the garrison, gives the archers Fire, the footmen Hold and attack
// on the rearmost enemies, the captain a first-round spell and his own
// order, and moves the squads and the captain on the field; the order file
// is written as the turn loop writes it and the built program hosts the
// month, in which the captain attacks the neighbouring province. The
// battle's deployment (from the host's log) stands where the screens put
// each squad and the captain, and the battle played again from the replay
// in the attacker's turn file shows the captain's scripted spell as his
// first action. What the screens set, where the battle put them and the
// captain's first lines of the battle log are the golden file
// tests/fixtures/screens/army_battle.txt. Rewrite it after a deliberate
// rule change with
//     VRN_REGOLD=1 build/tests/test_screens --gtest_filter='ArmyBattle*'
// The game's own data stays in a child process, so the suites after this
// one find the tables as they were.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gamefiles/turnfile.h"
#include "gamefiles/vcrfiles.h"
#include "gui/areas/guistep.h"
#include "gui/box/boxrec.h"
#include "gui/boxes/boxstyle.h"
#include "gui/dialogs/boxmsg.h"
#include "gui/layout/layout.h"
#include "gui/record/record.h"
#include "media/sprite/sprstore.h"
#include "orders/batorders.h"
#include "runtime/seam.h"
#include "screens/armysetup/armysetup.h"
#include "screens/vcrplay.h"
#include "tests/host/scenario.h"
#include "units/commander.h"
#include "units/create.h"
#include "world/armies/batorder.h"
#include "world/armies/hostorder.h"
#include "world/armies/squad.h"
#include "world/battle/batlog.h"
#include "world/game/prefs.h"
#include "world/game/settings.h"
#include "world/orders/infolevel.h"
#include "world/tables/spell.h"
#include "runtime/rng.h"
#include "gui/areas/areas.h"

using namespace scen;

namespace armybattletest {

constexpr int mon_captain = 291, mon_infantry = 28, mon_archer = 17, mon_militia = 30;
constexpr int BARKSKIN = 156;  // Nature 1, laid on the caster: in reach from any place
constexpr int NATURE = 6;
constexpr int HOMEPROV = 1, FRONT = 2;
constexpr int FOOTMEN = 10, ARCHERS = 6;

std::string goldenpath() { return std::string(VRN_SOURCE_DIR) + "/tests/fixtures/screens/army_battle.txt"; }

void armyscreen() { pkn(HUMAN, HOMEPROV, 0, -1, 0); }

enum failure : int {
    fought = 0,
    nosquad = 10,
    notset = 11,
    hostfailed = 12,
    nodeploy = 13,
    misplaced = 14,
    noreplay = 15,
    nocast = 16,
    nowrite = 17,
};

int firstof(int mnr)
{
    for (int u = 0; u <= highestunit; u++)
        if (unit[u].hp > 0 && unit[u].mnr == mnr && unit[u].owner == HUMAN && unit[u].squad < 0 && unit[u].cnr < 0)
            return u;
    return -1;
}

std::string id(int code) { return std::to_string(code); }

// The units of one monster type in the garrison, Alt-clicked, then the
// captain's portrait clicked: one new squad of them all.
void formsquad(int cap, int mnr)
{
    const int u = firstof(mnr);
    if (u < 0) return;
    const std::string s = "-\ndown alt\nclickid " + id(200000000 + u) + "\nup alt\n-\nclickid " + id(900000 + cap) +
                          "\n-\nkey esc\n";
    recordscreen(armyscreen, s.c_str());
}

int slotof(int cap, int mnr)
{
    for (int s = 0; s < COMSQUADS; s++) {
        const int key = com[cap].squad[s];
        if (key < 0) continue;
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].squad == key && unit[u].hp > 0) {
                if (unit[u].mnr == mnr) return s;
                break;
            }
    }
    return -1;
}

void setupbyscreens(int cap, int inf, int arch)
{
    const int kinf = com[cap].squad[inf], karch = com[cap].squad[arch];
    // The archers fire; the footmen hold, then go for the rearmost enemies.
    recordscreen(armyscreen, ("-\nclickid " + id(50000000 + karch) + "\n-\nclickon Fire\n-\nclickon Ok\n-\nkey esc\n").c_str());
    recordscreen(armyscreen, ("-\nclickid " + id(50000000 + kinf) +
                              "\n-\nclickon Hold and attack\n-\nclickon rearmost enemies\n-\nclickon Ok\n-\nkey esc\n")
                                 .c_str());
    // The captain: Barkskin in the first round, then hold, then stay
    // behind his troops.
    recordscreen(armyscreen, ("-\nclickid " + id(700000 + cap) +
                              "\n-\nclickon Cast a specific spell\n-\nclickon Barkskin\n-\nclickon Hold one turn\n-\n"
                              "clickon Stay behind troops\n-\nclickon Ok\n-\nkey esc\n")
                                 .c_str());
    // The footmen's placement picture opens the field with them chosen:
    // four up, two forward, in skirmish order.
    recordscreen(armyscreen, ("-\nclickid " + id(10000000 + kinf) +
                              "\n-\nkey up\n-\nkey up\n-\nkey up\n-\nkey up\n-\nkey right\n-\nkey right\n-\n"
                              "down ctrl\ntype s\nup ctrl\n-\nkey esc\n-\nkey esc\n")
                                 .c_str());
    // The archers four down; the captain's picture: the captain two back.
    recordscreen(armyscreen, ("-\nclickid " + id(10000000 + karch) +
                              "\n-\nkey down\n-\nkey down\n-\nkey down\n-\nkey down\n-\nkey esc\n-\nkey esc\n")
                                 .c_str());
    recordscreen(armyscreen,
                 ("-\nclickid " + id(800000 + cap) + "\n-\nkey left\n-\nkey left\n-\nkey esc\n-\nkey esc\n").c_str());
}

// "deploy<what> <name> at X Y..." of the host's log: the first line for
// the captain (squad -1; his unit's name starts with his own) or the first
// unit of the squad.
bool deployat(const std::string &log, const std::string &name, int squad, int *x, int *y)
{
    const std::string head = squad < 0 ? "deploycom " + name : "deploy ";
    const std::string tail = squad < 0 ? "" : " (squad " + std::to_string(squad) + ")";
    for (size_t at = log.find(head); at != std::string::npos; at = log.find(head, at + 1)) {
        const size_t end = log.find('\n', at);
        const std::string line = log.substr(at, end - at);
        if (line.find("(cxpos") != std::string::npos) continue;
        if (!tail.empty() && line.find(tail) == std::string::npos) continue;
        const size_t p = line.rfind(" at ");
        if (p != std::string::npos && std::sscanf(line.c_str() + p, " at %d %d", x, y) == 2) return true;
    }
    return false;
}

// The field's size as the host's log gives it, 0 when it is not there.
bool fieldsize(const std::string &log, int *w, int *h)
{
    const size_t at = log.find("initbattle END");
    if (at == std::string::npos) return false;
    const size_t p = log.find(" size ", at);
    return p != std::string::npos && std::sscanf(log.c_str() + p, " size %dx%d", w, h) == 2;
}

std::string scripttext(int cap)
{
    std::string all;
    for (int k = 0; k < SCRIPTLEN && com[cap].squadval[k] != -1; k++) {
        char b[100];
        batscriptentrytext(com[cap].squadval[k], b, sizeof b);
        all += b;
    }
    return all;
}

int playandhost(const sandbox &box, std::string *out)
{
    snprintf(savepath, sizeof savepath, "%s", box.save().c_str());
    buildworld();
    for (int l = 1; l <= 6; l++) landmap[l].nbr[1] = static_cast<int16_t>(l == 1 ? 6 : l - 1);
    land[FRONT].owner = land[FRONT].fortowner = OPEN;
    land[FRONT].domnation = OPEN;
    land[FRONT].domstr = 1;
    setgamernd(GAMENR);
    const int cap = newcom(mon_captain, HUMAN, HOMEPROV);
    if (cap < 0) return nosquad;
    com[cap].path[NATURE] = 1;
    com[cap].hostorder = ho_attack;
    com[cap].orderarg[0] = FRONT;
    spellbook[HUMAN][0] = BARKSKIN;
    spellbook[HUMAN][1] = -1;
    newunits(mon_infantry, HUMAN, FOOTMEN, HOMEPROV, -1);
    newunits(mon_archer, HUMAN, ARCHERS, HOMEPROV, -1);
    const int d = newcom(mon_captain, OPEN, FRONT);
    if (d < 0) return nosquad;
    const int dsq = newsquadnr(OPEN);
    com[d].squad[0] = dsq;
    newunits(mon_militia, OPEN, 4, FRONT, dsq);
    writeworld();

    initsprites(VRN_BUILD_DATA);
    settings.maxfps = 50;
    guistep = guistepstate{};
    boxes[0] = boxrec{};
    boxhigh = -1;
    resetboxstyle();
    dialogsstart();
    seamfix(5);
    clearinfocache();
    formsquad(cap, mon_infantry);
    formsquad(cap, mon_archer);
    const int inf = slotof(cap, mon_infantry), arch = slotof(cap, mon_archer);
    if (inf < 0 || arch < 0 || squadsize(com[cap].squad[inf]) <= 0) return nosquad;
    setupbyscreens(cap, inf, arch);
    stoprecording();
    seamunfix();

    const comrec &c = com[cap];
    const int kinf = c.squad[inf], karch = c.squad[arch];
    char line[400];
    std::string got = "== set on the screens\n";
    for (int s : {inf, arch}) {
        int n = 0;
        for (int u = 0; u <= highestunit; u++) n += unit[u].squad == c.squad[s] && unit[u].hp > 0;
        char order[100];
        squadordertext(cap, s, order, sizeof order);
        std::snprintf(line, sizeof line, "squad %s: %d units, order '%s', formation %d, at %d %d\n",
                      s == inf ? "footmen" : "archers", n, order, c.squadflag[s], c.squadx[s], c.squady[s]);
        got += line;
    }
    char own[100];
    batordertext(c.comorder, c.comtarget, own, sizeof own);
    std::snprintf(line, sizeof line, "captain: script '%s', order '%s', at %d %d\n", scripttext(cap).c_str(), own,
                  c.comx, c.comy);
    got += line;
    if (c.batorder[arch] != 2 || c.batorder[inf] != 6 || c.battarget[inf] != 9 || c.squadval[0] != BARKSKIN ||
        c.squadval[1] != -3 || c.comorder != 10 || c.squady[inf] != -4 || c.squadx[inf] != 2 ||
        c.squady[arch] != 4 || c.comx != -2 || c.squadflag[inf] != 3) {
        *out = got;
        return notset;
    }
    const int sx[2] = {c.squadx[inf], c.squadx[arch]}, sy[2] = {c.squady[inf], c.squady[arch]};
    const int cx = c.comx, cy = c.comy;
    const std::string capname = c.name;

    writeorders(HUMAN, PASSWORD);
    writeorders(OPEN, "");
    const result r = hostgame(box);
    if (r.code != 0) {
        *out = got + r.err + r.log.substr(r.log.size() > 3000 ? r.log.size() - 3000 : 0);
        return hostfailed;
    }

    // Where the battle put them: the captain and the first unit of each
    // squad stand off each other as the screens set them, the field's
    // scale (one cell for two on a small field) and the side's facing
    // applied.
    got += "== deployed\n";
    int w = 0, h = 0, ax = 0, ay = 0;
    if (!fieldsize(r.log, &w, &h) || !deployat(r.log, capname, -1, &ax, &ay)) {
        *out = got + r.log.substr(0, 3000);
        return nodeploy;
    }
    const int div = (h < 25 || w < 50) ? 2 : 1;
    int side = 0;
    for (int i = 0; i < 2; i++) {
        int x = 0, y = 0;
        if (!deployat(r.log, "", i == 0 ? kinf : karch, &x, &y)) {
            *out = got;
            return nodeploy;
        }
        const int dx = x - ax, dy = y - ay;
        std::snprintf(line, sizeof line, "%s off the captain: %d %d\n", i == 0 ? "footmen" : "archers", dx, dy);
        got += line;
        const int wantx = sx[i] / div - cx / div;
        if (side == 0 && wantx != 0) side = dx == wantx ? 1 : -1;
        if (dy != sy[i] / div - cy / div || dx != side * wantx) {
            *out = got;
            return misplaced;
        }
    }

    // The battle again from the attacker's replay: the captain's lines.
    clearworld(1);
    int t = -1, key = 0;
    FILE *f = rfh(GAME, 0, -1, 1, HUMAN, &t, nullptr, 1, nullptr, &key);
    if (!f) return noreplay;
    turn = t;
    getturndata(HUMAN, f);
    if (findvcr(0, f) != 1) {
        std::fclose(f);
        return noreplay;
    }
    settings.nothread = 1;
    playvcrfile(f);
    std::fclose(f);
    got += "== the captain in the battle\n";
    int shown = 0;
    bool cast = false;
    const int last = batlog_last.load();
    for (int i = 0; i <= last && i < BATLOGLINES && shown < 3; i++) {
        const batlogline &l = batloglines[i];
        if (l.level > 2 || std::strstr(l.text, capname.c_str()) != l.text) continue;
        got += std::string(l.text) + "\n";
        // His first deed is the scripted spell.
        if (shown == 0) cast = std::strstr(l.text, "Barkskin") != nullptr;
        shown++;
    }
    *out = got;
    return cast ? fought : nocast;
}

TEST(ArmyBattle, TheArmySetOnTheScreensIsTheArmyThatFights)
{
    // The sandbox names its save folder in the program's settings: the
    // suites after this one find theirs as it was.
    const std::string keepsave = savepath;
    sandbox box;
    snprintf(savepath, sizeof savepath, "%s", keepsave.c_str());
    const std::string summary = box.root + "/summary";
    std::fflush(nullptr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::string got;
        int code = playandhost(box, &got);
        FILE *f = std::fopen(summary.c_str(), "wb");
        if (!f) _exit(nowrite);
        std::fwrite(got.data(), 1, got.size(), f);
        std::fclose(f);
        _exit(code);
    }
    int st = 0;
    ASSERT_EQ(waitpid(pid, &st, 0), pid);
    ASSERT_TRUE(WIFEXITED(st)) << "the child ended by a signal";
    const std::string got = slurp(summary);
    const char *what[] = {"no squad was formed on the screen", "the screens did not set the orders and places",
                          "hosting failed", "the host's log shows no deployment",
                          "the battle put a squad elsewhere than the screens did", "no replay in the turn file",
                          "the captain's first deed was not his scripted spell", "the summary was not written"};
    const int code = WEXITSTATUS(st);
    ASSERT_EQ(code, fought) << (code >= 10 && code <= 17 ? what[code - 10] : "exit code") << "\n" << got;
    if (std::getenv("VRN_REGOLD")) {
        FILE *f = std::fopen(goldenpath().c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(got.data(), 1, got.size(), f);
        std::fclose(f);
        return;
    }
    const std::string want = slurp(goldenpath());
    ASSERT_FALSE(want.empty()) << "missing golden file " << goldenpath();
    EXPECT_EQ(got, want) << "The battle fought differs from the golden file " << goldenpath()
                         << ". If a deliberate change of the rules moved it, write it anew with\n"
                         << "    VRN_REGOLD=1 build/tests/test_screens --gtest_filter='ArmyBattle*'\n"
                         << "and commit the file with the change.";
}

}  // namespace armybattletest
