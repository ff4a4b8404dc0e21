// Lays out the end-to-end fixture game after it is created: forts standing
// and one half built, temples and a laboratory in free lands, sites in
// them, a mercenary band with a human nation's bid on it, two world
// enchantments and a province enchantment in force. The world file and
// every turn file of the game are written anew with the same game number,
// turn and key, so the players' order files still answer them. Everything
// follows from the world file and a fixed seed: the same created game gives
// the same files.
//
//   worldplan GAME BIDDER      BIDDER: the nation that bids on the band
//
// The save folder is $VRN6_SAVE. A line a thing laid out goes to standard
// output.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gamefiles/fileheader.h"
#include "gamefiles/turnfile.h"
#include "gamefiles/worldfile.h"
#include "world/tables/merctempl.h"
#include "host/mercs/mercs.h"
#include "magic/items/ench.h"
#include "mods/core/builtindata.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/folders.h"
#include "world/game/settings.h"
#include "world/nations/kingdom.h"
#include "world/provinces/fortvals.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/sites.h"
#include "world/provinces/terrain.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"

namespace {

constexpr int FIRSTNAT = 5;
constexpr int SEED = 5151;
constexpr int FORT_STOCKADE = 1, FORT_KEEP = 2;
// Enchantments in force and the rituals that cast them.
constexpr int ench_vigour = 30, s_vigour = 411;
constexpr int ench_lattice = 19, s_lattice = 405;
constexpr int ench_scrying = 36, s_scrying = 57;

int gnr = 0, key = 0;

bool loadworld(const char *game)
{
    clearworld(1);
    int t = -1;
    FILE *f = rfh(game, 0, -1, 1, -1, &t, nullptr, 1, nullptr, &key);
    if (!f) {
        std::fprintf(stderr, "worldplan: no world file in %s\n", game);
        return false;
    }
    gnr = filegamenumber;
    turn = t;
    getfatherland(f);
    std::fclose(f);
    return true;
}

// Free surface land: no owner, no fort, not under the sea or in the rock.
std::vector<int> freelands()
{
    std::vector<int> out;
    for (int l = 1; l <= highestland && l < MAXLAND; l++) {
        if (land2plane(l) != 0 || land[l].owner != 0 || land[l].fortnr != 0) continue;
        if (landmap[l].terrain & (tmask(tb_sea) | tmask(tb_cavewall))) continue;
        out.push_back(l);
    }
    return out;
}

// Sites found at once, not yet on the map, in table order.
std::vector<int> freesites(int want)
{
    std::vector<bool> used(MAXSITES, false);
    for (int l = 1; l <= highestland && l < MAXLAND; l++)
        for (int16_t s : land[l].sites)
            if (s > 0 && s < MAXSITES) used[s] = true;
    std::vector<int> out;
    for (int s = 1; s < MAXSITES && int(out.size()) < want; s++)
        if (site[s].name[0] && site[s].level == 0 && site[s].rarity < 11 && !used[s]) out.push_back(s);
    return out;
}

void addsite(int l, int s)
{
    for (int16_t &slot : land[l].sites)
        if (slot == 0) {
            slot = static_cast<int16_t>(s);
            return;
        }
}

int godunit(int n)
{
    const int c = kingdom[n].god;
    if (c < 0 || c >= MAXCOMS) return -1;
    const int u = com[c].unr;
    return u >= 0 && u < MAXUNITS && unit[u].hp > 0 ? u : -1;
}

bool plan(int bidder)
{
    const std::vector<int> free = freelands();
    if (free.size() < 6) {
        std::fprintf(stderr, "worldplan: only %zu free lands\n", free.size());
        return false;
    }
    // Forts standing with whole walls, and one half built.
    const int forts[2][2] = {{free[0], FORT_STOCKADE}, {free[1], FORT_KEEP}};
    for (const auto &f : forts) {
        land[f[0]].fortnr = static_cast<int16_t>(f[1]);
        land[f[0]].walls = static_cast<int16_t>(gfdef(f[0]));
        std::printf("fort %d in %d\n", f[1], f[0]);
    }
    land[free[2]].fortbuild = FORT_STOCKADE;
    land[free[2]].fortprogress = 1;
    std::printf("fort %d begun in %d\n", FORT_STOCKADE, free[2]);
    // Temples and a laboratory.
    for (int l : {free[0], free[3]}) {
        land[l].temple = 1;
        std::printf("temple in %d\n", l);
    }
    land[free[4]].lab = 1;
    std::printf("laboratory in %d\n", free[4]);
    // A site in each of the six.
    const std::vector<int> s = freesites(6);
    for (size_t i = 0; i < s.size(); i++) {
        addsite(free[i], s[i]);
        std::printf("site %d in %d\n", s[i], free[i]);
    }

    // A new band, and the bidder's bid on it, paid when the bid is made.
    int band = -1;
    for (int t = 0; t < countmerctempls() && band < 0; t++) {
        if (merctaken[t] || merctempl[t].level != 0) continue;
        merctaken[t] = 1;
        band = popmercs(t);
    }
    if (band < 0) {
        std::fprintf(stderr, "worldplan: no band could be made\n");
        return false;
    }
    const int bid = mercprice_f(band) + 20;
    mercbid(bidder, band) = static_cast<short>(bid);
    mercdest(bidder, band) = kingdom[bidder].capital;
    kingdom[bidder].gold -= bid;
    std::printf("band %d \"%s\", bid %d by %d\n", band, merc[band].bandname, bid, bidder);

    // Two world enchantments held by the first two nations with a god on
    // the map, and a scrying pool of the first on the second's capital.
    std::vector<int> casters;
    for (int n = FIRSTNAT; n < MAXNATIONS && casters.size() < 2; n++)
        if ((kingdom[n].controller == 1 || kingdom[n].controller == 2) && godunit(n) >= 0) casters.push_back(n);
    if (casters.size() < 2) {
        std::fprintf(stderr, "worldplan: fewer than two gods on the map\n");
        return false;
    }
    const int held[3][4] = {{ench_vigour, s_vigour, -1, casters[0]},
                            {ench_lattice, s_lattice, -1, casters[1]},
                            {ench_scrying, s_scrying, kingdom[casters[1]].capital, casters[0]}};
    for (const auto &h : held) {
        const int e = newench(h[0], h[2], godunit(h[3]), h[2] > 0 ? 5 : 1000);
        if (e < 0) return false;
        ench[e].enchval = static_cast<int16_t>(h[1]);
        std::printf("enchantment %d on %d by %d\n", h[0], h[2], h[3]);
    }
    return true;
}

bool writeall(const char *game)
{
    FILE *f = createfileheader(game, gnr, turn, 1, -1, "father", 0, key);
    if (!f) return false;
    putfatherland(f);
    if (closegamefile(f, 0) < 0) return false;
    for (int n = 0; n < MAXNATIONS; n++) {
        char path[2600];
        if (!gamefilepath(path, sizeof path, game, 1, n, 0)) continue;
        FILE *old = std::fopen(path, "rb");
        if (!old) continue;
        std::fclose(old);
        FILE *t = createfileheader(game, gnr, turn, 1, n, passwd[n], 0, key);
        if (!t) return false;
        putturndata(n, t);
        if (closegamefile(t, 1) < 0) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    char *end = nullptr;
    const long bidder = argc == 3 ? std::strtol(argv[2], &end, 10) : -1;
    if (argc != 3 || !end || *end || bidder < FIRSTNAT || bidder >= MAXNATIONS) {
        std::fprintf(stderr, "usage: worldplan GAME BIDDER\n");
        return 2;
    }
    const char *save = std::getenv("VRN6_SAVE");
    if (!save || !save[0]) {
        std::fprintf(stderr, "worldplan: VRN6_SAVE names no save folder\n");
        return 2;
    }
    std::snprintf(savepath, sizeof savepath, "%s", save);
    debuglevel = 0;
    initrnd();
    loadbuiltindata();
    settings.textonly = 1;
    if (!loadworld(argv[1])) return 1;
    if (kingdom[bidder].controller != 1 || kingdom[bidder].capital <= 0) {
        std::fprintf(stderr, "worldplan: nation %ld is no human nation with a capital\n", bidder);
        return 1;
    }
    setgamernd(SEED);
    if (!plan(int(bidder))) return 1;
    if (!writeall(argv[1])) {
        std::fprintf(stderr, "worldplan: could not write the game's files\n");
        return 1;
    }
    return 0;
}
