#include <gtest/gtest.h>
#include <optional>
#include "tests/builtindata.h"

#include <lodepng.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "media/art/artfiles.h"
#include "media/art/figure.h"
#include "media/art/things.h"
#include "media/sprite/sprcheck.h"
#include "media/sprite/sprfile.h"
#include "media/sprite/sprstore.h"
#include "mods/core/builtindata.h"
#include "mods/core/modexec.h"
#include "runtime/heap.h"
#include "runtime/log.h"
#include "world/nations/nation.h"
#include "world/tables/armor.h"
#include "world/tables/item.h"
#include "world/tables/monster.h"
#include "world/tables/spell.h"
#include "world/tables/weapon.h"
#include "world/units/monpath.h"
#include "world/units/sprlabels.h"

namespace {

// The game's own data, loaded once for the suite and emptied after it, so
// that the other suites of this program find the tables as they left them.
struct BuiltinArt : testing::Test {
    static inline std::optional<builtindata> data;
    static void SetUpTestSuite() { data.emplace(); }
    static void TearDownTestSuite() { data.reset(); }
};

bool vacant(int mnr) { return std::strncmp(monster[mnr].name, "Vacant Row", 10) == 0; }

int monend()
{
    int e = 1;
    while (e < monstercap && !ismonend(e)) e++;
    return e;
}

uint64_t picturehash(const canvas &c)
{
    uint64_t h = 1469598103934665603ull ^ static_cast<uint64_t>(c.w) << 16 ^ static_cast<uint64_t>(c.h);
    for (uint8_t b : c.px) h = (h ^ b) * 1099511628211ull;
    return h;
}

bool blank(const canvas &c)
{
    for (size_t i = 3; i < c.px.size(); i += 4)
        if (c.px[i] == 255) return false;
    return true;
}

TEST_F(BuiltinArt, EveryCreatureRowHasItsOwnPairOfPictures)
{
    const std::vector<rowowner> own = monsterowners();
    const std::vector<canvas> pics = monsterpictures(own);
    std::map<uint64_t, int> seen;
    int rows = 0;
    for (int i = 1; i < monend(); i++) {
        if (vacant(i)) continue;
        const int s = monster[i].spr;
        ASSERT_GT(s, 0) << monster[i].name;
        ASSERT_LT(s + 1, static_cast<int>(pics.size())) << monster[i].name;
        const canvas &stand = pics[static_cast<size_t>(s)], &strike = pics[static_cast<size_t>(s) + 1];
        EXPECT_FALSE(blank(stand)) << monster[i].name;
        EXPECT_NE(picturehash(stand), picturehash(strike)) << monster[i].name << " strikes as it stands";
        const uint64_t pair = picturehash(stand) * 31 + picturehash(strike);
        const auto [at, fresh] = seen.emplace(pair, i);
        EXPECT_TRUE(fresh) << monster[i].name << " (" << i << ") looks like " << monster[at->second].name << " ("
                           << at->second << ")";
        rows++;
    }
    // The game's own creatures: the core, the nations', the summons and the
    // rituals' rows.
    EXPECT_GT(rows, 1300);
}

TEST_F(BuiltinArt, TheSameDataDrawsTheSamePictures)
{
    const std::vector<rowowner> own = monsterowners();
    const std::vector<canvas> a = monsterpictures(own), b = monsterpictures(own);
    ASSERT_EQ(a.size(), b.size());
    for (size_t k = 0; k < a.size(); k++) ASSERT_EQ(a[k].px, b[k].px) << "sprite " << k;
}

// A copy of a row changed one way draws differently from the row itself.
TEST_F(BuiltinArt, RowsThatDifferInBodyGearOrNationDifferInPicture)
{
    // A national foot soldier with body armour and a weapon to change.
    const std::vector<rowowner> own = monsterowners();
    int base = -1;
    for (int i = 1; i < monend() && base < 0; i++)
        if (own[i].nat >= 0 && !own[i].commander && monster[i].weapon[0] > 0 && monster[i].armor[0] > 0 &&
            !(monster[i].flags & (mf_mounted | mf_flying | mf_undead | mf_demon)))
            base = i;
    ASSERT_GT(base, 0);
    int shield = -1, spearlike = -1, otherbow = -1;
    for (int a = 1; !isarmend(a); a++)
        if (armor[a].type == armtype_shield && shield < 0) shield = a;
    for (int w = 1; !isweapend(w); w++) {
        if (weapon[w].range > 0 && otherbow < 0) otherbow = w;
        if (std::strstr(weapon[w].name, "Spear") && spearlike < 0) spearlike = w;
    }
    ASSERT_GT(shield, 0);
    ASSERT_GT(otherbow, 0);
    const monrec saved = monster[base];
    const int nat = own[base].nat;
    const int othernat = nat == FIRSTPLAYABLE ? FIRSTPLAYABLE + 1 : FIRSTPLAYABLE;
    struct change {
        const char *what;
        void (*apply)(monrec &, int, int);
        int natof;  // 0 the row's nation, 1 another, -1 none
    };
    const change changes[] = {
        {"mounted", [](monrec &m, int, int) { m.flags |= mf_mounted; }, 0},
        {"undead", [](monrec &m, int, int) { m.flags |= mf_undead; }, 0},
        {"a beast", [](monrec &m, int, int) { m.flags |= mf_animal; }, 0},
        {"larger", [](monrec &m, int, int) { m.size = static_cast<int16_t>(m.size + 2); }, 0},
        {"unarmoured", [](monrec &m, int, int) { m.armor[0] = 0; }, 0},
        {"with a shield", [](monrec &m, int sh, int) { m.armor[0] = static_cast<int16_t>(sh), m.armor[1] = 0; }, 0},
        {"a bow first", [](monrec &m, int, int bow) { m.weapon[0] = static_cast<int16_t>(bow); }, 0},
        {"of another nation", [](monrec &, int, int) {}, 1},
        {"of no nation", [](monrec &, int, int) {}, -1},
    };
    const uint64_t was = picturehash(drawfigure(lookofmonster(base, nat, false, false), 0));
    for (const change &c : changes) {
        monster[base] = saved;
        c.apply(monster[base], shield, otherbow);
        const int n = c.natof == 0 ? nat : c.natof == 1 ? othernat : -1;
        EXPECT_NE(picturehash(drawfigure(lookofmonster(base, n, false, false), 0)), was) << c.what;
    }
    monster[base] = saved;
    // A pretender is drawn larger than the same row as a plain type.
    int w0, h0, w1, h1;
    figuresize(lookofmonster(base, nat, false, false), &w0, &h0);
    figuresize(lookofmonster(base, -1, false, true), &w1, &h1);
    EXPECT_GT(h1, h0);
}

TEST_F(BuiltinArt, BodiesFollowTheRowsFlags)
{
    struct row {
        uint64_t flags;
        figkind kind;
    };
    const row rows[] = {
        {mf_mounted, figkind::mounted}, {mf_undead, figkind::undead}, {mf_demon, figkind::demon},
        {mf_animal, figkind::beast},    {mf_animal | mf_flying, figkind::flyer}, {mf_aquatic, figkind::aquatic},
        {0, figkind::humanoid},
    };
    const int r = monstercap - 3;
    const monrec saved = monster[r];
    for (const row &x : rows) {
        clearmon(r);
        setmonname(r, "Test Figure");
        monster[r].size = 2;
        monster[r].flags = x.flags;
        EXPECT_EQ(static_cast<int>(lookofmonster(r, -1, false, false).kind), static_cast<int>(x.kind)) << x.flags;
    }
    monster[r] = saved;
}

// What the build wrote: every sprite file the program opens holds more than
// one picture, and the unit file answers every row's pair through the
// store's label rule unchanged.
std::vector<uint8_t> readfile(const std::string &path)
{
    std::vector<uint8_t> out;
    if (FILE *f = std::fopen(path.c_str(), "rb")) {
        uint8_t buf[65536];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
        std::fclose(f);
    }
    return out;
}

TEST_F(BuiltinArt, NoSpriteFileIsAOnePicturePlaceholder)
{
    for (int f = 0; f < 38; f++) {
        const std::string name = sprfilename(f);
        char path[1024];
        std::snprintf(path, sizeof path, "%s/%s", VRN_BUILD_DATA, name.c_str());
        const std::vector<uint8_t> data = readfile(path);
        ASSERT_FALSE(data.empty()) << name;
        EXPECT_EQ(checktrs(data.data(), static_cast<long long>(data.size())), nullptr) << name;
        const int n = sfs(data.data());
        EXPECT_GT(n, 1) << name;
        // Two pictures of the file tell apart (flag.trs holds blank banners
        // that the nations' flags are painted into).
        if (name == "flag.trs") continue;
        std::vector<uint64_t> seen;
        for (int k = 0; k < n && k < 40; k++) {
            canvas c = newcanvas(tcswidth(data.data(), k), tcsheight(data.data(), k));
            dss(data.data(), k, c.px.data(), c.w, c.h);
            seen.push_back(picturehash(c));
        }
        std::sort(seen.begin(), seen.end());
        EXPECT_GT(std::unique(seen.begin(), seen.end()) - seen.begin(), 1) << name;
    }
}

TEST_F(BuiltinArt, TheUnitFileKeepsEveryRowsSpriteNumber)
{
    char path[1024];
    std::snprintf(path, sizeof path, "%s/monster.trs", VRN_BUILD_DATA);
    const std::vector<uint8_t> data = readfile(path);
    ASSERT_FALSE(data.empty());
    const int n = sfs(data.data());
    const sprlabelstate keep = sprlabels;
    std::vector<int> before;
    for (int i = 0; i < monstercap && monster[i].spr != -1; i++) before.push_back(monster[i].spr);
    // The start-up's reading of the labels, then its conversion of every
    // labelled number.
    sprlabels.first.fill(0);
    for (int j = 0; j < maxsprlabels; j++) {
        const int nr = STBN(data.data(), j);
        if (nr < 0) break;
        sprlabels.first[static_cast<size_t>(j)] = nr;
    }
    convertmonsprs();
    for (size_t i = 1; i < before.size(); i++) {
        EXPECT_EQ(monster[i].spr, before[i]) << monster[i].name;
        EXPECT_LT(monster[i].spr + 1, n) << monster[i].name;
        monster[i].spr = before[i];
    }
    sprlabels = keep;
    // A mod's new type takes the next pair above the built-in ones: the
    // store finds its picture among the replacements, not in the file.
    EXPECT_EQ(n, builtinmonspr + 2);
}

// The contact sheets the build wrote against the kept references, with the
// window tests' tolerance: each channel within 8 on 99.5 % of the pixels.
// VRN_REMAKE_SCREENS=1 writes the references instead (scripts/remake-art).
TEST_F(BuiltinArt, ContactSheetsMatchTheirReferences)
{
    const char *sheets[] = {"monster-nation5.png", "monster-pretenders.png", "item.png", "bullets.png",
                            "rituals.png", "battle.png", "commanderbox.png"};
    const bool remake = std::getenv("VRN_REMAKE_SCREENS") != nullptr;
    for (const char *s : sheets) {
        char shot[1024], ref[1024];
        std::snprintf(shot, sizeof shot, "%s/../sheets/%s", VRN_BUILD_DATA, s);
        std::snprintf(ref, sizeof ref, "%s/art/%s", VRN_FIXTURES, s);
        unsigned char *a = nullptr, *b = nullptr;
        unsigned aw = 0, ah = 0, bw = 0, bh = 0;
        ASSERT_EQ(lodepng_decode32_file(&a, &aw, &ah, shot), 0u) << shot;
        if (remake) {
            EXPECT_EQ(lodepng_encode32_file(ref, a, aw, ah), 0u) << ref;
            std::free(a);
            continue;
        }
        ASSERT_EQ(lodepng_decode32_file(&b, &bw, &bh, ref), 0u) << ref;
        ASSERT_EQ(aw, bw) << s;
        ASSERT_EQ(ah, bh) << s;
        long bad = 0;
        for (long i = 0; i < static_cast<long>(aw) * ah; i++)
            for (int c = 0; c < 3; c++)
                if (std::abs(a[i * 4 + c] - b[i * 4 + c]) > 8) {
                    bad++;
                    break;
                }
        EXPECT_LE(bad * 200, static_cast<long>(aw) * ah) << s << ": " << bad << " pixels differ";
        std::free(a);
        std::free(b);
    }
}

}  // namespace
