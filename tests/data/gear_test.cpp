// Weapons, armours and the magic items that carry them in the game's own
// data: every name a mod or map can look up finds one row, soldiers who are
// said to wear armour wear it as armour (so that encumbrance, shield parries,
// armour-piercing blows and lost arms act on it), and every armour item
// gives its armour.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "world/tables/item.h"
#include "world/tables/dscr.h"
#include "tests/data/builtin.h"
#include "world/tables/armor.h"
#include "world/tables/monster.h"
#include "world/tables/weapon.h"
#include "scene3d/effects/vfx.h"
#include "world/units/unitattr.h"

namespace {

constexpr int crownkey = 1423;

class GameGear : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loadgamedata(); }
};

bool named(int mnr) { return mnr > 0 && mnr < monstercap && monster[mnr].name[0] && !ismonend(mnr); }

std::string lower(std::string s)
{
    for (char &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Whole-word search, so that "armoured in scales" is not "armour".
bool hasword(const std::string &text, const std::string &word)
{
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const bool startok = at == 0 || !std::isalpha(static_cast<unsigned char>(text[at - 1]));
        const size_t end = at + word.size();
        const bool endok = end >= text.size() || !std::isalpha(static_cast<unsigned char>(text[end]));
        if (startok && endok) return true;
    }
    return false;
}

std::string descr(int mnr)
{
    const int i = mondscr(mnr);
    return i > 0 && dscrtab[i] ? lower(dscrtab[i]) : std::string();
}

std::vector<int> armours(int mnr)
{
    std::vector<int> out;
    for (int i = 0; i < monarmorcap && monster[mnr].armor[i] >= 1; i++) out.push_back(monster[mnr].armor[i]);
    return out;
}

TEST_F(GameGear, EveryWeaponNameFindsOneRow)
{
    std::map<std::string, int> seen;
    int rows = 0;
    for (int w = 1; w < weaponcap && !isweapend(w); w++) {
        if (!weapon[w].name[0]) continue;
        rows++;
        auto [it, fresh] = seen.emplace(weapon[w].name, w);
        EXPECT_TRUE(fresh) << "\"" << weapon[w].name << "\" is row " << it->second << " and row " << w;
    }
    EXPECT_GE(rows, 800);
}

// Every missile of the game's own data is seen in flight: an arrow, bolt,
// javelin or stone of the blast sprites, or a flying effect row, one frame
// or more; what bursts where it lands shows the burst.
TEST_F(GameGear, EveryMissileShowsInFlight)
{
    constexpr int firstmissile = 24, lastmissile = 27, burst = 28, lastmark = 39;
    auto effectrow = [](int look) { return look >= 10000 && look < 10000 + VFXDEFINED; };
    int missiles = 0;
    for (int w = 1; w < weaponcap && !isweapend(w); w++) {
        const weaprec &r = weapon[w];
        if (!r.name[0] || r.range == 0) continue;
        SCOPED_TRACE(r.name);
        missiles++;
        const int fly = r.flyspr[0], expl = r.explspr[0];
        EXPECT_TRUE((fly >= firstmissile && fly <= lastmissile) || effectrow(fly)) << fly;
        EXPECT_GE(r.flyspr[1], 1);
        EXPECT_TRUE(expl == -1 || (expl >= burst && expl <= lastmark) || effectrow(expl)) << expl;
        if (r.aoe > 0 && (r.flags & wf_fire)) {
            EXPECT_NE(expl, -1) << "a fire missile bursts";
        }
    }
    EXPECT_GE(missiles, 60);
}

TEST_F(GameGear, EveryArmourNameFindsOneRow)
{
    std::map<std::string, int> seen;
    for (int a = 1; a < armorcap && !isarmend(a); a++) {
        if (!armor[a].name[0]) continue;
        auto [it, fresh] = seen.emplace(armor[a].name, a);
        EXPECT_TRUE(fresh) << "\"" << armor[a].name << "\" is row " << it->second << " and row " << a;
    }
}

TEST_F(GameGear, EveryArmourItemGivesArmourOfItsKind)
{
    int checked = 0;
    for (int i = 1; i < MAXITEMS && item[i].constlevel != itemlevel_end; i++) {
        const itemrec &it = item[i];
        if (it.constlevel == itemlevel_free) continue;
        int want = 0;
        if (it.type == it_shield) want = armtype_shield;
        else if (it.type == it_armor) want = armtype_body;
        else if (it.type == it_helmet && itemattr(i, static_cast<ukey>(crownkey)) == 0) want = armtype_helmet;
        if (want == 0) continue;
        SCOPED_TRACE(it.name);
        checked++;
        ASSERT_GT(it.armor, 0);
        EXPECT_EQ(armor[it.armor].type, want);
        EXPECT_GT(armor[it.armor].prot[0].value, 0);
    }
    // The two the start check finds by number are among them.
    EXPECT_GT(item[249].armor, 0);
    EXPECT_GT(item[507].armor, 0);
    EXPECT_GE(checked, 29);
}

// A type said to wear armour, by its description or by the kind of soldier
// its name makes it, carries armour rows; its own protection is then only
// the little its body gives.
TEST_F(GameGear, ArmouredSoldiersWearTheirArmour)
{
    const char *const words[] = {"mail", "plate", "armour", "armor", "shield", "helmet", "iron cap", "in bronze",
                                 "in leather", "in iron", "lacquered", "padded", "quilted", "board", "barded"};
    const char *const roles[] = {"Heavy", "Knight", "Man-at-Arms", "Hoplite", "Huscarl", "Hird", "Guard", "Halberdier"};
    int armoured = 0;
    for (int m = 1; m < monstercap && !ismonend(m); m++) {
        if (!named(m)) continue;
        const monrec &r = monster[m];
        if (r.flags & (mf_inanimate | mf_ethereal | mf_animal | mf_illusion)) continue;
        const std::string d = descr(m);
        const std::string n = r.name;
        bool says = false;
        for (const char *w : words) says = says || hasword(d, w);
        for (const char *w : roles) says = says || n.find(w) != std::string::npos;
        const std::vector<int> a = armours(m);
        if (!a.empty()) armoured++;
        if (!says) continue;
        SCOPED_TRACE(std::to_string(m) + " " + n);
        EXPECT_FALSE(a.empty()) << d;
        for (int x : a)
            if (armor[x].type == armtype_body) {
                EXPECT_LE(r.prot, 4) << "natural protection over body armour";
            }
    }
    // Far more than the handful of garrison rows that wore armour before.
    EXPECT_GE(armoured, 200);
}

// The soldiers of the first era's nations: each one whose body protection
// is more than a robe's wears it, and the main line troops of a nation that
// fights with shields carry them.
TEST_F(GameGear, NationalSoldiersCarryShieldsAndHelmets)
{
    struct row {
        int mnr;
        bool shield, helmet;
    };
    const row rows[] = {
        {3515, true, true},   // Man-at-Arms, sword and board
        {3514, true, true},   // Knight of the Oath
        {3512, false, true},  // halberdiers need both hands
        {3536, true, true},   // Iron Huscarl
        {3583, true, true},   // Fjord Spearman, spear and round shield
        {3573, true, true},   // Palace Blade
        {3561, true, false},  // Shellback Guard under a turtle shell
    };
    for (const row &c : rows) {
        SCOPED_TRACE(monster[c.mnr].name);
        bool shield = false, helmet = false, body = false;
        for (int a : armours(c.mnr)) {
            shield = shield || armor[a].type == armtype_shield;
            helmet = helmet || armor[a].type == armtype_helmet;
            body = body || armor[a].type == armtype_body;
        }
        EXPECT_TRUE(body);
        EXPECT_EQ(shield, c.shield);
        EXPECT_EQ(helmet, c.helmet);
        EXPECT_EQ(monster[c.mnr].prot, 0);
    }
}

// Most of the armours the data authors are worn by someone or given by an
// item; a table of unused rows is only a list of names.
TEST_F(GameGear, AuthoredArmoursAreWorn)
{
    std::set<int> used;
    for (int m = 1; m < monstercap && !ismonend(m); m++)
        for (int a : armours(m)) used.insert(a);
    for (int i = 1; i < MAXITEMS && item[i].constlevel != itemlevel_end; i++)
        if (item[i].constlevel != itemlevel_free && item[i].armor > 0) used.insert(item[i].armor);
    int authored = 0, worn = 0;
    for (int a = 1; a < armorcap && !isarmend(a); a++) {
        const std::string n = armor[a].name;
        if (n.empty() || n.rfind("Vacant", 0) == 0) continue;
        authored++;
        if (used.count(a)) worn++;
    }
    EXPECT_GE(authored, 100);
    EXPECT_GE(worn * 4, authored * 3) << worn << " of " << authored;
}

}  // namespace
