// The weapon and armour boxes and the weapons table of the unit box under
// the recording mode: what each kind of weapon and armour shows, and that a
// click on a row opens the box of that row's own kind.
#include "tests/screens/info/infofix.h"

#include <regex>

#include "screens/info/ustatbox.h"
#include "screens/info/wpnarm.h"
#include "tests/gui/golden.h"
#include "tests/screens/server/screenrec.h"
#include "world/tables/armor.h"
#include "world/tables/weapon.h"
#include "world/units/unitweapons.h"

namespace {

// The screen functions handed to rec take no arguments, so the number to show travels through
// these globals. Set the matching one before each recording, as weaponrec and armorrec do; the
// unit tests set washownunit themselves.
int washownweapon = 0, washownarmor = 0, washownunit = 0;
void waweaponbox() { weaponstatbox(washownweapon); }
void waarmorbox() { armorstatbox(washownarmor); }
void waunitbox() { ustatbox(washownunit, nullptr, 0, 0); }

// How many items of the box hold the text (each item is recorded once as
// a box item and once as the area it became).
int wacount(const std::string &s, const std::string &what)
{
    int n = 0;
    // For each hit the nearest item start before it decides what it belongs to: a hit counts only
    // when the closest one is a boxitem line. A text recorded once as a box item and once as an
    // area therefore counts as 1, not 2.
    for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1))
    {
        // The newline in front ties the search to the start of a record line, so the same word
        // inside some shown text cannot pass for an item.
        const size_t b = s.rfind("\nboxitem ", p), g = s.rfind("\nguiarea ", p);
        if (b != std::string::npos && (g == std::string::npos || b > g)) n++;
    }
    return n;
}

// "click X Y" on the middle of the first area answering the id.
std::string waclickid(const std::string &record, int id)
{
    // The groups are x, y, width and height. Excluding newlines keeps the position and the id on
    // the same record line, and the space after the id stops 400 from matching an area with id
    // 4000.
    const std::regex area("x(-?[0-9.]+) y(-?[0-9.]+) w([0-9.]+) h([0-9.]+)[^\\n]*\\| id " + std::to_string(id) + " ");
    std::smatch m;
    // This result does not begin with "click", which is what the callers assert before they use it
    // in a script, so a missing row fails with the id in its message.
    if (!std::regex_search(record, m, area)) return "# no area " + std::to_string(id);
    char line[80];
    // The middle is cut down to whole pixels: x 10 with width 25 gives 22.5 and so 22.
    std::snprintf(line, sizeof line, "click %d %d", static_cast<int>(std::stod(m[1]) + std::stod(m[3]) / 2),
                  static_cast<int>(std::stod(m[2]) + std::stod(m[4]) / 2));
    return line;
}

// Lends the tests weapons 3000 to 3004 and armours 1990 to 1999 of the global tables. The old
// records are kept in SetUp and put back in TearDown, so a test may overwrite these numbers freely
// but must stay inside them.
class WpnArm : public InfoFix {
protected:
    static constexpr int W = 3000, A = 1990;
    void SetUp() override
    {
        InfoFix::SetUp();
        // The records have to be copied before the clearing loops below, or TearDown would put
        // back empty ones.
        for (int i = 0; i < 5; i++) keepw[i] = weapon[W + i];
        for (int i = 0; i < 10; i++) keepa[i] = armor[A + i];
        for (int i = 0; i < 5; i++) clearweapon(W + i);
        for (int i = 0; i < 10; i++) cleararmor(A + i);
    }
    void TearDown() override
    {
        // The tables are restored before the base fixture is torn down, the reverse of the order
        // in SetUp.
        for (int i = 0; i < 5; i++) weapon[W + i] = keepw[i];
        for (int i = 0; i < 10; i++) armor[A + i] = keepa[i];
        InfoFix::TearDown();
    }
    // Returns the table's own record, not a copy, so a test can fill in further fields through the
    // result. A second call for the same number clears the record first, which also drops fields
    // such as secondary, range or effect.
    static weaprec &mkweapon(int wnr, const char *name, int dmg, uint64_t flags)
    {
        clearweapon(wnr);
        setweapname(wnr, name);
        weapon[wnr].dmg = dmg;
        weapon[wnr].flags = flags;
        weapon[wnr].nratt = 1;
        return weapon[wnr];
    }
    static armrec &mkarmor(int anr, const char *name, int def, int enc, std::initializer_list<armprot> prots)
    {
        cleararmor(anr);
        setarmname(anr, name);
        armor[anr].def = static_cast<int16_t>(def);
        armor[anr].enc = static_cast<int16_t>(enc);
        int i = 0;
        // Nothing checks the bound here, so the list may hold at most armprotcap entries. A
        // shorter list is closed with a {0, 0} entry; a full one has no room for it and goes
        // without.
        for (const armprot &p : prots) armor[anr].prot[i++] = p;
        if (i < armprotcap) armor[anr].prot[i] = {0, 0};
        return armor[anr];
    }
    std::string weaponrec(int wnr)
    {
        washownweapon = wnr;
        // The script lets one frame pass with the box open and then closes it with escape, so the
        // record holds the box at least once.
        return rec(waweaponbox, "-\nkey esc\n");
    }
    std::string armorrec(int anr)
    {
        washownarmor = anr;
        return rec(waarmorbox, "-\nkey esc\n");
    }
    std::array<weaprec, 5> keepw;
    std::array<armrec, 10> keepa;
};

TEST_F(WpnArm, ASwordShowsItsMeleeLines)
{
    weaprec &w = mkweapon(W, "Reed Blade", 6, wf_slash | wf_mundane | wf_fullstr);
    w.att = 1;
    w.def = 2;
    w.len = 2;
    const std::string got = weaponrec(W);
    expectrecord("info2_weapon_sword.txt", got);
    for (const char *line : {"text'Damage:'", "text'6'", "text'Attack: 1'", "text'Defence: 2'", "text'Length: 2'"})
        EXPECT_NE(got.find(line), std::string::npos) << line;
    EXPECT_NE(got.find("sprite 10 131 "), std::string::npos) << "the slash icon";
    EXPECT_EQ(got.find("sprite 10 137 "), std::string::npos) << "no magic icon on a mundane weapon";
    EXPECT_NE(got.find("screen returned"), std::string::npos);
}

TEST_F(WpnArm, ACloudWeaponShowsOnlyItsStrength)
{
    // The damage field is a set of bits here, not an amount. The strength stays 3 when dmg becomes
    // 0 further down, so only the word in brackets comes from those bits.
    weaprec &w = mkweapon(W, "Miasma Flask", 0x40 | 0x80, wf_poison);
    w.effect = 146;
    w.range = 10;
    w.ammo = 3;
    const std::string got = weaponrec(W);
    EXPECT_NE(got.find("text'Cloud strength: 3 (poison)'"), std::string::npos);
    // The range takes in the slash icon, 131, and the magic icon, 137, that the sword test looks
    // for, so a cloud weapon shows neither.
    for (int frame = 131; frame <= 140; frame++)
        EXPECT_EQ(got.find("sprite 10 " + std::to_string(frame) + " "), std::string::npos) << frame;
    EXPECT_EQ(got.find("Damage:"), std::string::npos);
    // Effect notes are texts that open with a bracket. The "(poison)" of the strength line stands
    // inside a longer text and is not matched.
    EXPECT_EQ(got.find("text'("), std::string::npos) << "no effect notes";
    EXPECT_NE(got.find("text'Range: 10'"), std::string::npos);
    EXPECT_NE(got.find("text'Ammunition: 3'"), std::string::npos);
    w.dmg = 0;
    // The backslashes keep the question marks from forming a trigraph; the text searched for is
    // simply three question marks in brackets.
    EXPECT_NE(weaponrec(W).find("Cloud strength: 3 (?\?\?)"), std::string::npos);
}

TEST_F(WpnArm, AChainOfThreeGivesThreeSections)
{
    // The sign of secondary tells how the next link is reached: a positive number is an extra
    // effect on damage, a negative one an extra effect on hit. So W leads to W + 1 on damage, and
    // W + 1 leads to W + 2 on hit.
    mkweapon(W, "Thorn Whip", 5, wf_pierce | wf_fullstr).secondary = W + 1;
    mkweapon(W + 1, "Sap Sting", 3, wf_poison | wf_mundane).secondary = -(W + 2);
    mkweapon(W + 2, "Numbing Spores", 1, 0).effect = 66;
    const std::string got = weaponrec(W);
    expectrecord("info2_weapon_chain.txt", got);
    for (const char *h : {"text'Thorn Whip'", "text'Sap Sting'", "text'Numbing Spores'"})
        EXPECT_NE(got.find(h), std::string::npos) << h;
    // Later frames record the same items again, so the counts below look only at what comes before
    // frame 2.
    const size_t frame2 = got.find("frame 2 ");
    const std::string first = got.substr(0, frame2);
    // Three sections are shown, yet attack, defence and length appear once for the whole chain.
    EXPECT_EQ(wacount(first, "text'Attack: "), 1);
    EXPECT_EQ(wacount(first, "text'Defence: "), 1);
    EXPECT_EQ(wacount(first, "text'Length: "), 1);
    EXPECT_NE(first.find("text'Extra effect on damage: Sap Sting'"), std::string::npos);
    EXPECT_NE(first.find("text'Extra effect on hit: Numbing Spores'"), std::string::npos);
    EXPECT_NE(first.find("text'(paralyze damage)'"), std::string::npos);
    // A chain that loops shows each link no more often than the battle
    // follows it.
    weapon[W + 2].secondary = W;
    const std::string loop = weaponrec(W);
    // With weapchainmax + 1 links shown and three weapons in the ring, the first one comes up at
    // links 0, 3, 6 and so on, which is a third rounded up. If the limit were 10, 11 links would
    // show it (11 + 2) / 3 = 4 times.
    EXPECT_EQ(wacount(loop.substr(0, loop.find("frame 2 ")), "text'Thorn Whip'"), (weapchainmax + 1 + 2) / 3);
}

TEST_F(WpnArm, RangesAndAreas)
{
    // The rows sit on the edges of each wording. Range -1 is the full strength and -2 half of it;
    // an area of 600 still shows its number while 601 is the entire battlefield; with the beam
    // attribute, 1 is a narrow beam and 4 a minimum width.
    struct row {
        int range, aoe, beam;
        const char *line;
    } rows[] = {
        {-1, 0, 0, "text'Range: strength'"},
        {-2, 0, 0, "text'Range: strength / 2'"},
        {25, 0, 0, "text'Range: 25'"},
        {0, 601, 0, "text'Area of effect: entire battlefield'"},
        {0, 600, 0, "text'Area of effect: 600'"},
        {0, 1, 1, "text'Area of effect: narrow beam'"},
        {0, 4, 1, "text'Area of effect: beam, minimum 4 squares'"},
    };
    for (const row &r : rows) {
        // The weapon is built anew for each row, so the range or area of the row before does not
        // linger. The beam is a weapon attribute and not a plain field, hence the separate call.
        weaprec &w = mkweapon(W, "Sling Stone", 4, wf_blunt | wf_mundane);
        w.range = static_cast<int16_t>(r.range);
        w.aoe = static_cast<int16_t>(r.aoe);
        if (r.beam) setweaponattr(W, static_cast<ukey>(938), r.beam);
        EXPECT_NE(weaponrec(W).find(r.line), std::string::npos) << r.line;
    }
}

TEST_F(WpnArm, AShieldShowsParry)
{
    // The expected lines fit def 3 and enc 1: the parry of 4 is their sum, and the defence of -1
    // is the encumbrance alone, taken off.
    mkarmor(A, "Wicker Buckler", 3, 1, {{loc_shield, 12}}).type = armtype_shield;
    const std::string got = armorrec(A);
    expectrecord("info2_armor_shield.txt", got);
    EXPECT_NE(got.find("text'Protection, Shield: 12'"), std::string::npos);
    EXPECT_NE(got.find("text'Defence: -1'"), std::string::npos);
    EXPECT_NE(got.find("text'Parry: 4'"), std::string::npos);
    // Body 8, arm 4 and leg 4 come out as a single body line of 6, which is more than their plain
    // average of 16 / 3. Without the shield type the def of -2 is shown as defence, and there is
    // no parry line.
    mkarmor(A, "Bark Coat", -2, 2, {{loc_body, 8}, {loc_arm, 4}, {loc_leg, 4}});
    const std::string coat = armorrec(A);
    EXPECT_NE(coat.find("text'Protection, Body: 6'"), std::string::npos);
    EXPECT_NE(coat.find("text'Defence: -2'"), std::string::npos);
    EXPECT_EQ(coat.find("Parry"), std::string::npos);
    mkarmor(A, "Rotten Hide", -1, 0, {{loc_head, -4}, {loc_body, -4}});
    const std::string rotten = armorrec(A);
    EXPECT_EQ(rotten.find("Protection,"), std::string::npos) << "negative protection gives no line";
    EXPECT_EQ(armorrec(-1).find("Armor Stats"), std::string::npos) << "nothing for a negative armour";
}

TEST_F(WpnArm, TheTableOfAUnit)
{
    mkweapon(W, "Hook Spear", 5, wf_pierce | wf_mundane | wf_fullstr).len = 3;
    weaprec &j = mkweapon(W + 1, "Throwing Reed", 2, wf_pierce | wf_mundane | wf_fullstr);
    j.range = -2;
    j.att = 1;
    mkarmor(A, "Reed Cap", 0, 0, {{loc_head, 4}});
    mkarmor(A + 1, "Eel Mail", -1, 2, {{loc_head, 4}, {loc_body, 20}});
    mkarmor(A + 2, "Wicker Buckler", 3, 1, {{loc_shield, 12}}).type = armtype_shield;
    monster[MNR].weapon[0] = W;
    monster[MNR].weapon[1] = W + 1;
    monster[MNR].armor[0] = A;
    monster[MNR].armor[1] = A + 1;
    monster[MNR].armor[2] = A + 2;
    mkunit(0);
    washownunit = 0;
    const std::string got = rec(waunitbox, "-\nkey esc\n");
    expectrecord("info2_table.txt", got);
    // A row answers the base of its kind plus the record number, and each of its cells carries
    // that id. This lets the checks below tie a number to its row and not just find it somewhere
    // in the table.
    const std::string w = std::to_string(WPNCLICK + W), a1 = std::to_string(ARMCLICK + A + 1);
    EXPECT_TRUE(std::regex_search(got, std::regex("text'Hook Spear' \\| id " + w + " ")));
    EXPECT_TRUE(std::regex_search(got, std::regex("text'Eel Mail' \\| id " + a1 + " ")));
    // Head 4 gives the 80 and body 20 the 800, in hundredths; adding 50 rounds to the nearest
    // whole, so 8.8 shows as 9.
    EXPECT_TRUE(std::regex_search(got, std::regex("text'9' \\| id " + a1 + " "))) << "(80 + 800 + 50) / 100";
    EXPECT_TRUE(std::regex_search(got, std::regex("text'r5' \\| id " + std::to_string(WPNCLICK + W + 1) + " ")))
        << "strength 10 / 2";
    EXPECT_TRUE(std::regex_search(got, std::regex("text'15' \\| id " + w + " "))) << "damage 5 and strength 10";
    EXPECT_TRUE(std::regex_search(got, std::regex("text'-1' \\| id " + std::to_string(ARMCLICK + A + 2) + " ")));
    EXPECT_TRUE(std::regex_search(got, std::regex("text'4' \\| id " + std::to_string(ARMCLICK + A + 2) + " ")));
}

TEST_F(WpnArm, HighNumbersOpenTheirOwnKind)
{
    // Weapon 3000 answers 4000 in the table, a number an armour row never
    // gives: the click opens the weapon's box.
    mkweapon(W, "Hook Spear", 5, wf_pierce | wf_mundane);
    monster[MNR].weapon[0] = W;
    mkarmor(A + 9, "Last Shell", 0, 1, {{loc_body, 8}});
    monster[MNR].armor[0] = A + 9;
    mkunit(0);
    washownunit = 0;
    // The first run only finds out where the rows lie. The same screen is then run again with a
    // click on that spot, which works because the layout does not change between runs.
    const std::string first = rec(waunitbox, "-\nkey esc\n");
    const std::string wclick = waclickid(first, WPNCLICK + W);
    ASSERT_EQ(wclick.rfind("click", 0), 0u) << wclick;
    // The first escape closes the box opened by the click and the second the unit box beneath it.
    const std::string w = rec(waunitbox, "-\n" + wclick + "\n-\nkey esc\n-\nkey esc\n");
    EXPECT_NE(w.find("text'Weapon Stats'"), std::string::npos);
    EXPECT_EQ(w.find("text'Armor Stats'"), std::string::npos);
    const std::string aclick = waclickid(first, ARMCLICK + A + 9);
    ASSERT_EQ(aclick.rfind("click", 0), 0u) << aclick;
    const std::string a = rec(waunitbox, "-\n" + aclick + "\n-\nkey esc\n-\nkey esc\n");
    EXPECT_NE(a.find("text'Armor Stats'"), std::string::npos);
    EXPECT_NE(a.find("text'Last Shell'"), std::string::npos);
    EXPECT_EQ(a.find("text'Weapon Stats'"), std::string::npos);
}

TEST_F(WpnArm, EffectNotes)
{
    // Several rows set two flags to fix which note wins: negating over piercing, "only affects
    // demons" over the undead note, and "negates easily" over the plain form. A null note means
    // that no armour piercing note may appear.
    struct row {
        int effect;
        uint64_t flags;
        const char *note;
    } rows[] = {
        {2, wf_armornegating | wf_armorpiercing, "(armor negating)"},
        {2, wf_armorpiercing, "(armor piercing)"},
        {10, wf_armorpiercing, nullptr},  // not damage: no armour note
        {103, 0, "(life drain)"},
        {2, wf_halfstr, "(half of wielder's strength added)"},
        {2, 0, "(strength of wielder not added)"},
        {2, wf_demonundead | wf_undeadimmune, "(only affects demons)"},
        {2, wf_undeadimmune | wf_undeadonly, "(doesn't affect demons or undead)"},
        {2, wf_mrnegateseasily | wf_mrnegates, "(magic resistance negates easily)"},
    };
    for (const row &r : rows) {
        weaprec &w = mkweapon(W, "Test Edge", 3, r.flags | wf_mundane);
        w.effect = static_cast<int16_t>(r.effect);
        const std::string got = weaponrec(W);
        // The record escapes a quote inside a text.
        const std::string note = r.note ? std::regex_replace(std::string(r.note), std::regex("'"), "\\'") : "";
        if (r.note)
            EXPECT_NE(got.find("text'" + note + "'"), std::string::npos) << r.note;
        else
            EXPECT_EQ(got.find("(armor piercing)"), std::string::npos);
    }
}

TEST_F(WpnArm, ANegativeWeaponIsAProgramFault)
{
    // The call ends the whole process, so the macro runs it in a child and checks for exit code 1
    // and "swb" in the error output.
    EXPECT_EXIT(swb(-1, 0, "x", 0), testing::ExitedWithCode(1), "swb");
}

}  // namespace
