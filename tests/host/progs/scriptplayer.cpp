// A scripted player for the whole-program host tests. It writes the stored
// designs that make nations human when a game is created, and every turn it
// reads its nation's turn file as a player's game would, gives the month's
// orders through the order rules (so their reservations are real) and saves
// them through the order writer, optionally damaged by one row of the table
// of hostile changes. Everything it does follows from the turn file and the
// arguments, so the same turn files give the same order files.
//
//   scriptplayer design GAME NATION [PASS]  a stored design into the game's folder; prints the god's name;
//                                           PASS protects it (and the nation made from it)
//   scriptplayer orders GAME NATION PASS [DAMAGE]
//                                           the month's orders; PASS is the
//                                           nation's password ("-" none); a
//                                           nation without one asks for PASS
//   scriptplayer messages GAME NATION       the turn file's messages to the
//                                           nation, one a line
//   scriptplayer body GAME NATION           the nation's order file without
//                                           its header and checksum, to
//                                           standard output
//
// The save folder is $VRN6_SAVE. Damages: cut, othergame, stalekey,
// oldturn, wrongpass, badcrc, ninebytes, flips, none (no order file at all),
// badorders (order codes and arguments out of range), badgifts (a negative
// gold gift, an item past the table, a gem gift of nothing).
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gamefiles/fileheader.h"
#include "gamefiles/newlords.h"
#include "gamefiles/orderfile.h"
#include "gamefiles/turnfile.h"
#include "mods/core/builtindata.h"
#include "newgame/pretender/randgod.h"
#include "orders/orderok.h"
#include "orders/orderquery.h"
#include "orders/recqueue.h"
#include "orders/rho.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/folders.h"
#include "world/armies/commagic.h"
#include "world/armies/hostorder.h"
#include "world/messages/msgstore.h"
#include "world/messages/pmsg.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/orders/orderrules.h"
#include "world/provinces/land.h"
#include "world/provinces/recruit.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "world/units/unitpred.h"

namespace {

constexpr int FIRSTNAT = 5;  // nations below are the independents' rows

int usage()
{
    std::fprintf(stderr,
                 "usage: scriptplayer design GAME NATION [PASS]\n"
                 "       scriptplayer orders GAME NATION PASS [DAMAGE]\n"
                 "       scriptplayer messages GAME NATION\n"
                 "       scriptplayer body GAME NATION\n");
    return 2;
}

bool nationarg(const char *s, int *n)
{
    char *end = nullptr;
    const long v = std::strtol(s, &end, 10);
    if (!*s || *end || v < 1 || v >= MAXNATIONS) return false;
    *n = int(v);
    return true;
}

int design(const char *game, int n, const char *pass)
{
    char dir[folderlen + 100];
    std::snprintf(dir, sizeof dir, "%s/%s", savepath, game);
    mkdir(dir, 0700);
    // An awake pretender when one of the first draws gives one, so that
    // the god walks the map from the first month.
    int c = -1;
    for (int seed = 0; seed < 40; seed++) {
        clearworld(1);
        setgamernd(1000 * n + seed);
        c = randgod(n, 0, 0);
        if (c < 0) return 1;
        if (dominion[n].prison == 0) break;
    }
    // The god's name, which the lobby shows for the slot the design takes.
    std::printf("%s\n", com[c].name);
    std::fflush(stdout);
    return snl(game, n, n, c, pass, 0) == 1 ? 0 : 1;
}

// The nation's turn file into the reset world: its turn, game number and key.
struct turninfo {
    int turn = -1, gnr = 0, key = 0;
    char hash[HDRSTRLEN] = "";
};

bool loadturn(const char *game, int n, turninfo &t)
{
    clearworld(1);
    FILE *f = rfh(game, 0, -1, 1, n, &t.turn, t.hash, 1, nullptr, &t.key);
    if (!f) {
        std::fprintf(stderr, "scriptplayer: no turn file of nation %d in %s\n", n, game);
        return false;
    }
    t.gnr = filegamenumber;
    turn = t.turn;
    getturndata(n, f);
    std::fclose(f);
    return true;
}

std::vector<int> owncommanders(int n)
{
    std::vector<int> cs;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].owner != n) continue;
        cs.push_back(c);
    }
    return cs;
}

// The first order of the list the commander may take; counts what was given.
struct tally {
    int given = 0, moves = 0, research = 0, preach = 0, search = 0, forge = 0, build = 0,
        patrol = 0, units = 0, commanders = 0, letters = 0;
};

bool tryorder(int c, int code, int a1, int *count, tally &t)
{
    if (!orderok(c, code)) return false;
    if (giveorder(c, code, a1) != go_given) return false;
    if (count) (*count)++;
    t.given++;
    return true;
}

// A neighbour to march into: the first held by someone else, else any.
int marchto(int c)
{
    const int u = com[c].unr, p = unit[u].lnr, n = unit[u].owner;
    int any = 0;
    for (int i = 0; i < MAXNBR && landmap[p].nbr[i] > 0; i++) {
        const int l = landmap[p].nbr[i];
        if (l >= MAXLAND) continue;
        if (land[l].owner != n && mapmove(c, l, 0) == 1) return l;
        if (!any && mapmove(c, l, 0) == 1) any = l;
    }
    return any;
}

// The next nation in play after n, round the table; -1 none.
int nextnation(int n)
{
    for (int k = 1; k < MAXNATIONS - FIRSTNAT; k++) {
        const int to = FIRSTNAT + (n - FIRSTNAT + k) % (MAXNATIONS - FIRSTNAT);
        if (kingdom[to].controller == 1 || kingdom[to].controller == 2) return to;
    }
    return -1;
}

// The month's orders of a nation, varying with the turn: the pretender
// preaches or researches, mages search, research and forge, the others
// build, march out or patrol; the capital and the forts recruit; a letter
// and a small gift of gold go to the next nation in play.
void giveorders(int n, const turninfo &ti, tally &t)
{
    const std::vector<int> cs = owncommanders(n);
    for (size_t i = 0; i < cs.size(); i++) {
        const int c = cs[i], u = com[c].unr;
        const int pick = int((ti.turn + i) % 3);
        if (isgod(u)) {
            if (pick != 2 && tryorder(c, ho_preach, 0, &t.preach, t)) continue;
            if (tryorder(c, ho_research, 0, &t.research, t)) continue;
            continue;
        }
        if (magicuser(c)) {
            if (pick == 0 && tryorder(c, ho_search, 0, &t.search, t)) continue;
            if (pick == 1) {
                bool forged = false;
                for (int it = 1; it < MAXITEMS && !forged; it++)
                    if (canforge(c, it) == 1) forged = tryorder(c, ho_forge, it, &t.forge, t);
                if (forged) continue;
            }
            if (tryorder(c, ho_research, 0, &t.research, t)) continue;
        }
        if (ti.turn % 4 == 2 && i % 2 == 1) {
            const int p = unit[u].lnr;
            if (land[p].lab <= 0 && tryorder(c, ho_buildlab, 0, &t.build, t)) continue;
            if (land[p].temple <= 0 && tryorder(c, ho_buildtemple, 0, &t.build, t)) continue;
        }
        if (pick != 1) {
            const int dest = marchto(c);
            if (dest > 0 && tryorder(c, ho_move, dest, &t.moves, t)) continue;
        }
        tryorder(c, ho_patrol, 0, &t.patrol, t);
    }
    for (int l = 1; l <= highestland && l < MAXLAND; l++) {
        if (land[l].owner != n || land[l].fortowner != n || land[l].fortnr <= 0) continue;
        // Two kinds of unit and one commander, a different pick each month.
        createslist(l, sl_units, 0);
        for (int e = 0, k = 0; e <= highestslist && k < 2; e++) {
            const int m = slist[(e + ti.turn) % (highestslist + 1)];
            if (m > 0 && queueunit(l, m) > 0) k++, t.units++;
        }
        createslist(l, sl_coms, 0);
        if (highestslist >= 0) {
            const int m = slist[ti.turn % (highestslist + 1)];
            if (m > 0 && queuecommander(l, m) == 1) t.commanders++;
        }
    }
    const int to = nextnation(n);
    if (to > 0) {
        int s = newpmsg(n, to);
        if (s >= 0) {
            t2pmsg(n, s, "Greetings in month %d from the scripted court.", ti.turn);
            t.letters++;
        }
        if (kingdom[n].gold > 50 && (s = newpmsg(n, to)) >= 0) {
            pmsg[n][s].giftkind = pm_gold;
            pmsg[n][s].giftval = 5;
            kingdom[n].gold -= 5;
            t.letters++;
        }
    }
}

// Order fields no order screen gives, set straight into the records.
void hostileorders(int n)
{
    const std::vector<int> cs = owncommanders(n);
    if (!cs.empty()) {
        com[cs[0]].hostorder = 250;
        com[cs[0]].orderarg[0] = -77;
    }
    if (cs.size() > 1) {
        com[cs[1]].hostorder = ho_move;
        com[cs[1]].orderarg[0] = 31000;
    }
}

void hostilegifts(int n)
{
    const int to = nextnation(n);
    if (to < 0) return;
    const struct { int kind, val; } gifts[] = {{pm_gold, -500}, {pm_item, 5000}, {pm_gems, 0}};
    for (const auto &g : gifts) {
        const int s = newpmsg(n, to);
        if (s < 0) return;
        pmsg[n][s].giftkind = uint8_t(g.kind);
        pmsg[n][s].giftval = g.val;
    }
}

std::string orderfilepath(const char *game, int n)
{
    char p[2600];
    gamefilepath(p, sizeof p, game, 0, n, 0);
    return p;
}

std::string slurp(const std::string &path)
{
    std::string s;
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) return s;
    char buf[4096];
    size_t k;
    while ((k = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, k);
    std::fclose(f);
    return s;
}

void spill(const std::string &path, const std::string &bytes)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Byte damage after the file was written whole.
void damagebytes(const std::string &path, const std::string &how, int n, int t)
{
    std::string b = slurp(path);
    if (how == "cut") {
        b.resize(b.size() * 3 / 5);
    } else if (how == "badcrc") {
        b.back() = char(b.back() ^ 0x55);
    } else if (how == "ninebytes") {
        b = "123456789";
    } else if (how == "flips") {
        // A few bytes past the header flipped, the same ones for the same
        // nation and turn.
        uint32_t x = uint32_t(n * 7919 + t * 104729) | 1;
        for (int k = 0; k < 8 && b.size() > 200; k++) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            const size_t at = 100 + x % (b.size() - 100);
            b[at] = char(b[at] ^ (1 << (x >> 28) % 8));
        }
    }
    spill(path, b);
}

int orders(const char *game, int n, const char *pass, const std::string &damage)
{
    turninfo ti;
    if (!loadturn(game, n, ti)) return 1;
    const std::string path = orderfilepath(game, n);
    std::remove(path.c_str());
    if (damage == "none") {
        std::printf("nation %d turn %d: no order file\n", n, ti.turn);
        return 0;
    }
    tally t;
    giveorders(n, ti, t);
    const bool haspw = ti.hash[0] != 0;
    const char *pw = std::strcmp(pass, "-") == 0 ? "" : pass;
    // A nation without a password asks for the one it was given.
    if (!haspw && pw[0]) {
        std::snprintf(pwnew[n], PWCHANGELEN, "%s", pw);
        pwold[n][0] = 0;
    }
    if (damage == "badorders") hostileorders(n);
    if (damage == "badgifts") hostilegifts(n);
    int gnr = ti.gnr, key = ti.key, trn = ti.turn;
    const char *hdrpw = pw;
    if (damage == "othergame") gnr++;
    if (damage == "stalekey") key = key % 10000000 + 1;
    if (damage == "oldturn") trn--;
    if (damage == "wrongpass") hdrpw = "opensesame";
    // The writer ends the program itself when it cannot write.
    save2hfile(n, game, trn, gnr, key, hdrpw);
    if (damage == "cut" || damage == "badcrc" || damage == "ninebytes" || damage == "flips")
        damagebytes(path, damage, n, ti.turn);
    std::printf("nation %d turn %d: %d orders (move %d, research %d, preach %d, search %d, forge %d, "
                "build %d, patrol %d), recruits %d units %d commanders, %d letters%s%s\n",
                n, ti.turn, t.given, t.moves, t.research, t.preach, t.search, t.forge, t.build,
                t.patrol, t.units, t.commanders, t.letters, damage.empty() ? "" : ", damaged: ",
                damage.c_str());
    return 0;
}

int messages(const char *game, int n)
{
    turninfo ti;
    if (!loadturn(game, n, ti)) return 1;
    for (int m = 0; m <= highmsg && m < MAXMSG; m++) {
        if (msg[m].msgtype == MSGFREE || !msgfornation(n, m)) continue;
        std::string s = msg[m].text;
        for (char &ch : s)
            if (ch == '\n') ch = ' ';
        std::printf("%s\n", s.c_str());
    }
    return 0;
}

// The orders of the nation's file as they follow its header, without the
// checksum at its end: what a whole-turn fuzz input wraps in a header of
// its own game.
int body(const char *game, int n)
{
    int t = -1;
    FILE *f = rfh(game, 0, -1, 0, n, &t, nullptr, 1, nullptr, nullptr);
    if (!f) {
        std::fprintf(stderr, "scriptplayer: no readable order file of nation %d\n", n);
        return 1;
    }
    const long start = std::ftell(f);
    std::fseek(f, 0, SEEK_END);
    const long end = std::ftell(f) - 2;
    std::fseek(f, start, SEEK_SET);
    std::vector<char> b(size_t(end > start ? end - start : 0));
    const bool ok = start >= 0 && std::fread(b.data(), 1, b.size(), f) == b.size();
    std::fclose(f);
    if (!ok || std::fwrite(b.data(), 1, b.size(), stdout) != b.size()) return 1;
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 4) return usage();
    const char *save = std::getenv("VRN6_SAVE");
    if (!save || !save[0]) {
        std::fprintf(stderr, "scriptplayer: VRN6_SAVE names no save folder\n");
        return 2;
    }
    std::snprintf(savepath, sizeof savepath, "%s", save);
    debuglevel = 0;
    loadbuiltindata();
    const std::string what = argv[1];
    const char *game = argv[2];
    int n = 0;
    if (!nationarg(argv[3], &n)) return usage();
    if (what == "design" && (argc == 4 || argc == 5)) return design(game, n, argc == 5 ? argv[4] : "");
    if (what == "orders" && (argc == 5 || argc == 6)) return orders(game, n, argv[4], argc == 6 ? argv[5] : "");
    if (what == "messages" && argc == 4) return messages(game, n);
    if (what == "body" && argc == 4) return body(game, n);
    return usage();
}
