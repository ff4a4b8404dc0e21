// Scenes of covert attacks: the eight scene maps beside the program with the
// places of their actors, where the victim is found (the library of a
// scholar, never the tavern for one who cannot move), and monsters sent
// against a commander: the victim's report, the battle in the scratch
// province and what is left of it afterwards.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "battle/view/encmap.h"
#include "host/scenes/monass.h"
#include "host/scenes/tavern.h"
#include "tests/host/armies/armiesfix.h"
#include "world/armies/commagic.h"
#include "world/armies/hostorder.h"
#include "world/tables/attrkeys.h"
#include "world/tables/monster.h"
#include "world/tables/plural.h"

using namespace armiesfix;

namespace {

// Reads the eight scene maps byte by byte and checks their layout, then drives tavernscene and
// monass with a victim in province 2. tavernscene chooses a scene from the victim's state and the
// game's random numbers, writes its phrase into the caller's buffer and leaves the map's name and
// flags in the globals batmapenc and batmapencflags. monass works such a phrase into its reports
// and has the fight in province 0, after which both globals must be blank again. The fixture has
// to set datapath before a scene is asked for, since a map that is not found there is left out.
const char *const SCENEMAPS[] = {"pub.zemp",     "courtyard.zemp", "bedroom.zemp",    "library.zemp",
                                 "house.zemp",   "sumcircle.zemp", "ritchamber.zemp", "ruins.zemp"};

std::vector<uint8_t> slurp(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

TEST(SceneMaps, EveryMapLiesBesideTheProgramWithItsActors)
{
    for (const char *name : SCENEMAPS) {
        const std::vector<uint8_t> b = slurp(std::string(VRN_BUILD_DATA) + "/" + name);
        ASSERT_FALSE(b.empty()) << name;
        // Numbers are put together from single bytes, lowest first, so the check depends on
        // neither the host's byte order nor alignment. Neither lambda checks its range; the size
        // assertions must come before the reads they cover.
        auto i32 = [&b](size_t at) { return int32_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24); };
        auto i16 = [&b](size_t at) { return int16_t(b[at] | b[at + 1] << 8); };
        ASSERT_GE(b.size(), 12u) << name;
        EXPECT_EQ(i32(0), ENCMAPID);
        EXPECT_EQ(i32(4), ENCMAPVER);
        // The header takes 12 bytes and each square 12 more, with two 16-bit words at the end: a
        // map of 10 by 10 must be 12 + 1200 + 4 = 1216 bytes long. An exact size also keeps the
        // reads below within the buffer.
        const int w = i16(8), h = i16(10);
        // The squares, the separator and the end of an empty furniture list.
        ASSERT_EQ(b.size(), size_t(12 + 12 * w * h + 4)) << name;
        EXPECT_EQ(i16(12 + 12 * w * h), ENCMAPSEP);
        EXPECT_EQ(i16(14 + 12 * w * h), -1);
        EXPECT_GT(w, 4);
        EXPECT_GT(h, 4);
        EXPECT_LE(w, ENCMAPMAX);
        std::set<int> roles;
        int open = 0;
        for (int i = 0; i < w * h; i++) {
            const uint8_t *sq = b.data() + 12 + 12 * i;
            const int32_t flags = sq[8] | sq[9] << 8 | sq[10] << 16 | sq[11] << 24;
            // The role is the four bits from bit 20 up, so flags of 0x500000 give role 5. A set is
            // enough because only the presence of a role matters, not how many squares carry it.
            roles.insert((flags >> 20) & 15);
            if (!(flags & 0x1000)) open++;
        }
        // Assassins, their target and someone guarding him have their places.
        EXPECT_TRUE(roles.count(1) && roles.count(2)) << name;
        EXPECT_TRUE(roles.count(5) || roles.count(6)) << name;
        // Squares with bit 0x1000 set are not counted as open. The division rounds down and the
        // comparison is strict, so a 10 by 10 map needs at least 34 open squares.
        EXPECT_GT(open, w * h / 3) << name;
    }
}

class Scenes : public Armies {
protected:
    void SetUp() override
    {
        Armies::SetUp();
        // Set again for every test, because one test below points datapath at a folder without
        // maps.
        std::snprintf(datapath, sizeof datapath, "%s", VRN_BUILD_DATA);
    }
    // Returns the commander's index, not his unit's. The name is fixed because the expected
    // reports, and one of the phrases scene() looks for, contain it.
    int victim(int lnr)
    {
        const int v = army(DEF, lnr, 2);
        std::strcpy(com[v].name, "Lord Aveline");
        return v;
    }
    // Turns a phrase back into its scene number by the first entry found in it, so the positions
    // in the table must agree with the scene_ constants. "alone in the middle of the courtard"
    // contains "the court" and gives 2. Blank entries are skipped, since strstr finds an empty
    // string in any text.
    static int scene(const char *text)
    {
        static const char *const starts[] = {"",
                                             "while Lord Aveline was eating",
                                             "the court",
                                             "",
                                             "bedrooms",
                                             "reading in the library",
                                             "sturdy house",
                                             "summoning circle",
                                             "ritual chamber",
                                             "old building"};
        for (int s = 1; s <= 9; s++)
            if (starts[s][0] && std::strstr(text, starts[s])) return s;
        // Whatever matches no entry counts as 3, the outdoor scene, even an empty text. Tests that
        // need certainty therefore compare the whole phrase as well.
        return 3;
    }
};

TEST_F(Scenes, NoVictimOrADeadOne)
{
    // Starts non-empty so that the check for an empty string proves the buffer was written even
    // when there is no victim.
    char out[SCENETEXTLEN] = "x";
    EXPECT_EQ(tavernscene(-1, -1, 0, out, sizeof out), -1);
    EXPECT_STREQ(out, "");
    const int v = victim(2);
    unit[com[v].unr].hp = 0;
    EXPECT_EQ(tavernscene(-1, v, 0, out, sizeof out), -2);
    EXPECT_STREQ(batmapenc, "");
    EXPECT_EQ(batmapencflags, 0);
}

TEST_F(Scenes, AScholarIsFoundInTheLibraryHalfTheTime)
{
    land[2].fortnr = 1;
    land[2].lab = 1;
    const int v = victim(2);
    com[v].path[4] = 3;
    // Without research ability the order to research would mean nothing, and the two halves of the
    // test could not differ.
    ASSERT_GT(comresearch(v, 0), 0);
    char out[SCENETEXTLEN];
    constexpr int N = 2000;
    // Slot 0 counts library scenes under the research order, slot 1 those without an order. Both
    // runs use the seeds 1 to 2000, so only the order differs between them.
    int library[2] = {0, 0};
    for (int order : {static_cast<int>(ho_research), 0}) {
        com[v].hostorder = static_cast<uint8_t>(order);
        for (int i = 0; i < N; i++) {
            setgamernd(i + 1);
            ASSERT_EQ(tavernscene(-1, v, 0, out, sizeof out), 1);
            if (scene(out) == scene_library) {
                library[order == 0]++;
                EXPECT_STREQ(batmapenc, "library.zemp");
                EXPECT_EQ(batmapencflags, SCENE_INDOORS | SCENE_SPLITMOUNTS);
            }
        }
    }
    // Half at once; the other half finds him there a fourth of the time
    // like anyone else (a bedroom needs a house without a fort).
    EXPECT_NEAR(library[0] / double(N), 0.625, 0.05);
    // With 2000 draws the standard deviation is about 0.01, so a margin of 0.05 leaves room for
    // chance but still keeps 0.25 well apart from 0.625.
    EXPECT_NEAR(library[1] / double(N), 0.25, 0.05);
}

TEST_F(Scenes, OneWhoCannotMoveIsNeverInTheTavern)
{
    const int v = victim(2);
    // The flag belongs to the monster's row, not to the unit, so it holds for every captain in the
    // world.
    monster[runfix::mon_captain].flags |= mf_immobile;
    char out[SCENETEXTLEN];
    std::set<int> seen;
    for (int fort : {0, 1}) {
        land[2].fortnr = static_cast<uint8_t>(fort);
        for (int i = 0; i < 300; i++) {
            setgamernd(i + 1);
            tavernscene(-1, v, 0, out, sizeof out);
            const int s = scene(out);
            seen.insert(s);
            // Once he cannot move, the fort alone decides the scene, and 300 different seeds must
            // not change it.
            EXPECT_EQ(s, fort ? scene_courtyard : scene_outside) << out;
        }
    }
    land[2].fortnr = 1;
    tavernscene(-1, v, 0, out, sizeof out);
    EXPECT_STREQ(out, "when darkness had fallen and Lord Aveline was alone in the middle of the courtard.");
    EXPECT_STREQ(batmapenc, "courtyard.zemp");
    EXPECT_EQ(batmapencflags, SCENE_NIGHT | SCENE_SPLITMOUNTS);
}

TEST_F(Scenes, OutsideKindNeverGoesIndoors)
{
    const int v = victim(2);
    char out[SCENETEXTLEN];
    for (int i = 0; i < 50; i++) {
        setgamernd(i + 1);
        // The third argument of 2 asks for an outdoor scene. The phrase is the same for all fifty
        // seeds, and the blank map name means an ordinary battlefield.
        tavernscene(-1, v, 2, out, sizeof out);
        EXPECT_STREQ(out, "while Lord Aveline was outside, far away from prying ears.");
        EXPECT_STREQ(batmapenc, "");
    }
}

TEST_F(Scenes, AMissingSceneMapLeavesTheOpenField)
{
    // The phrase must still be that of the courtyard, which shows that a missing file costs only
    // the map and not the choice of scene.
    std::snprintf(datapath, sizeof datapath, "%s/nowhere", VRN_BUILD_DATA);
    land[2].fortnr = 1;
    const int v = victim(2);
    monster[runfix::mon_captain].flags |= mf_immobile;
    char out[SCENETEXTLEN];
    tavernscene(-1, v, 0, out, sizeof out);
    EXPECT_EQ(scene(out), scene_courtyard);
    EXPECT_STREQ(batmapenc, "");
}

TEST_F(Scenes, ThreeAttackersAreCountedInTheReport)
{
    const int v = victim(2);
    monass(v, runfix::mon_soldier, 3, "", ATT, 0, 2);
    char plural[PLURALLEN];
    // The plural comes from the same function the game has for it, so the test does not depend on
    // how the word is formed.
    pluralname(3, monster[runfix::mon_soldier].name, plural);
    EXPECT_TRUE(said(DEF, std::string("Lord Aveline was suddenly attacked by 3 ") + plural +
                              ". The attacked happened while Lord Aveline was outside"));
    // The sender's report names a single Soldier although three were sent; only the victim's side
    // reads the number.
    EXPECT_TRUE(said(ATT, "Lord Aveline was attacked by a Soldier. The attacked happened "));
    EXPECT_EQ(provbattles[0], 1);
    // The scratch province is empty again, and the scene is gone.
    for (int u = 0; u <= highestunit; u++) EXPECT_TRUE(unit[u].hp <= 0 || unit[u].lnr != 0) << u;
    EXPECT_STREQ(batmapenc, "");
    EXPECT_EQ(batmapencflags, 0);
    // The victim, if he lived, is home with his guard.
    const int vu = com[v].unr;
    // The fight may go either way, so three endings are accepted: the commander has no unit, the
    // unit is dead, or it is back in province 2.
    EXPECT_TRUE(vu < 0 || unit[vu].hp <= 0 || unit[vu].lnr == 2);
}

TEST_F(Scenes, AnAttackIndoorsIsFoughtOnTheSceneMap)
{
    land[2].fortnr = 1;
    const int v = victim(2);
    // Being immobile inside a fort pins the scene to the courtyard, so the report can be compared
    // word for word without choosing a seed.
    monster[runfix::mon_captain].flags |= mf_immobile;
    monass(v, runfix::mon_soldier, 2, "", ATT, 0, 0);
    EXPECT_TRUE(said(DEF, "The attacked happened when darkness had fallen and Lord Aveline was alone in the middle of "
                          "the courtard."));
    EXPECT_EQ(provbattles[0], 1);
    EXPECT_STREQ(batmapenc, "");
    for (int u = 0; u <= highestunit; u++) EXPECT_TRUE(unit[u].hp <= 0 || unit[u].lnr != 0) << u;
}

TEST_F(Scenes, AGivenTextOpensTheReport)
{
    const int v = victim(2);
    // The given text takes the place of the "suddenly attacked" sentence, and the one after it
    // then speaks of "the incident".
    monass(v, runfix::mon_soldier, 1, "A shadow fell.", ATT, 0, 2);
    EXPECT_TRUE(said(DEF, "A shadow fell. The incident happened while Lord Aveline was outside"));
}

TEST_F(Scenes, UniqueAttackersWaitToComeAgain)
{
    monstats s;
    s.hp = 400;
    s.prot = 30;
    s.att = 30;
    s.str = 30;
    s.mor = 30;
    runfix::sharpsword();  // blows that wound
    fxcommon::basemon(305, "Gloomwarden", s, 0);
    addmonweapon(305, runfix::weap_sword);
    setmonattr(305, ukey::unique, 1);
    // The end mark is one past the last row while lastmonster is the row itself, hence 306 and
    // 305.
    setmonend(306);
    lastmonster = 305;
    const int v = army(DEF, 2, 0);
    unit[com[v].unr].hp = 1;  // the victim falls at the first blow
    monass(v, 305, 1, "", ATT, 0, 2);
    // A unique attacker is named with "the" and without a number.
    EXPECT_TRUE(said(DEF, "was suddenly attacked by the Gloomwarden."));
    int waiting = 0;
    for (int u = 0; u <= highestunit; u++) {
        if (unit[u].hp <= 0 || unit[u].mnr != 305) continue;
        // The survivor is neither left in province 0 nor removed, but kept in a holding place. The
        // count below makes sure the loop really met one, as it would also pass with none alive.
        EXPECT_EQ(unit[u].lnr, PLACE_UNIQUEHOLD);
        waiting++;
    }
    EXPECT_EQ(waiting, 1);
}

TEST_F(Scenes, NoMonsterForAHorrorCodeMeansNoAttack)
{
    const int v = victim(2);
    const int before = static_cast<int>(texts(DEF).size());
    // A negative type asks for a kind of horror instead of naming a row. When none is found,
    // monass must stop before it sends a report, counts a battle or moves the victim.
    monass(v, -1, 1, "", 1, 0, 0);
    EXPECT_EQ(static_cast<int>(texts(DEF).size()), before);
    EXPECT_EQ(provbattles[0], 0);
    EXPECT_EQ(unit[com[v].unr].lnr, 2);
}

}  // namespace
