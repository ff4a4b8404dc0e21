// The detailed statistics box under the recording mode: the lines that
// explain a value add up to the value the unit box shows, and the cases the
// rules single out; the gem and summons texts.
#include "tests/screens/info/infofix.h"

#include <regex>
#include <vector>

#include "screens/info/detailstats.h"
#include "screens/info/summonsarea.h"
#include "tests/gui/golden.h"
#include "tests/screens/server/screenrec.h"
#include "world/tables/armor.h"
#include "world/tables/weapon.h"
#include "world/units/combatval.h"

namespace {

int dsunit = 0, dscode = 0;
void dsscreen() { ds(dsunit, unit[dsunit].mnr, dscode); }

// The texts of the record's first frame, in order.
std::vector<std::string> dstexts(const std::string &record)
{
    const std::string first = record.substr(0, record.find("\nframe 2 "));
    std::vector<std::string> out;
    const std::regex t("Text [^\\n]*text'([^']*)'");
    for (auto it = std::sregex_iterator(first.begin(), first.end(), t); it != std::sregex_iterator(); ++it)
        out.push_back((*it)[1]);
    return out;
}

bool dshas(const std::vector<std::string> &v, const std::string &s) { return std::find(v.begin(), v.end(), s) != v.end(); }

// The value of "<basic>: N", every "...: +N" and "...: -N" line after it,
// up to the line that begins with last: their sum, and last's own value.
std::pair<int, int> dstally(const std::vector<std::string> &lines, const std::string &basic, const std::string &last)
{
    int sum = 0, current = -9999;
    bool on = false;
    const std::regex bonus(".*: ([+-][0-9]+)$"), plain(".*: ([0-9]+)$");
    for (const std::string &l : lines) {
        std::smatch m;
        if (l.rfind(basic, 0) == 0 && std::regex_match(l, m, plain)) {
            sum = std::stoi(m[1]);
            on = true;
        } else if (on && l.rfind(last, 0) == 0 && std::regex_match(l, m, plain)) {
            current = std::stoi(m[1]);
            break;
        } else if (on && std::regex_match(l, m, bonus)) {
            sum += std::stoi(m[1]);
        }
    }
    return {sum, current};
}

class DetailStats : public InfoFix {
protected:
    static constexpr int W = 3010, A = 1980;
    void SetUp() override
    {
        InfoFix::SetUp();
        for (int i = 0; i < 3; i++) keepw[i] = weapon[W + i];
        for (int i = 0; i < 3; i++) keepa[i] = armor[A + i];
    }
    void TearDown() override
    {
        for (int i = 0; i < 3; i++) weapon[W + i] = keepw[i];
        for (int i = 0; i < 3; i++) armor[A + i] = keepa[i];
        InfoFix::TearDown();
    }
    std::vector<std::string> show(int unr, int code, std::string *whole = nullptr)
    {
        dsunit = unr;
        dscode = code;
        const std::string r = rec(dsscreen, "-\nkey esc\n");
        if (whole) *whole = r;
        return dstexts(r);
    }
    // A veteran with two weapons, a helmet, mail and a shield.
    void armedveteran(int unr)
    {
        clearweapon(W);
        setweapname(W, "Hook Spear");
        weapon[W].att = 2;
        weapon[W].def = 1;
        weapon[W].flags = wf_pierce | wf_mundane | wf_fullstr;
        clearweapon(W + 1);
        setweapname(W + 1, "Gut Knife");
        weapon[W + 1].att = 1;
        weapon[W + 1].flags = wf_slash | wf_mundane | wf_fullstr;
        cleararmor(A);
        setarmname(A, "Eel Mail");
        armor[A].prot[0] = {loc_body, 10};
        armor[A].def = -1;
        armor[A].enc = 3;
        cleararmor(A + 1);
        setarmname(A + 1, "Wicker Buckler");
        armor[A + 1].prot[0] = {loc_shield, 12};
        armor[A + 1].type = armtype_shield;
        armor[A + 1].def = 3;
        armor[A + 1].enc = 2;
        monster[MNR].weapon[0] = W;
        monster[MNR].weapon[1] = W + 1;
        monster[MNR].armor[0] = A;
        monster[MNR].armor[1] = A + 1;
        mkunit(unr).xp = 200;
    }
    std::array<weaprec, 3> keepw;
    std::array<armrec, 3> keepa;
};

TEST_F(DetailStats, TheLinesAddUpToTheValue)
{
    armedveteran(0);
    struct row {
        int code;
        const char *basic, *last;
        int value;
    } rows[] = {
        {st_att, "Basic Attack Skill", "Current Attack Skill", getatt(0)},
        {st_def, "Basic Defence Skill", "Current Defence and Parry Skill", getdef(0, 2)},
        {st_prec, "Basic Precision", "Current Precision", getprec(0)},
        {st_enc, "Basic Encumbrance", "Melee Encumbrance", getenc(0, 0)},
    };
    for (const row &r : rows) {
        std::string whole;
        const std::vector<std::string> lines = show(0, r.code, &whole);
        const auto [sum, current] = dstally(lines, r.basic, r.last);
        EXPECT_EQ(current, r.value) << r.basic;
        EXPECT_EQ(sum, r.value) << r.basic << "\n" << whole.substr(0, 3000);
    }
    std::string whole;
    show(0, st_att, &whole);
    expectrecord("info2_ds_attack.txt", whole);
}

TEST_F(DetailStats, ExperienceAndEyes)
{
    mkcom(0, 0, "Orvane");
    unit[0].xp = 200;
    const std::vector<std::string> att = show(0, st_att);
    EXPECT_TRUE(dshas(att, "Experience bonus: +4"));
    EXPECT_TRUE(dshas(show(0, st_hp), "Experience bonus: +2"));
    seteffect(0, 802, 2);
    const std::vector<std::string> prec = show(0, st_prec);
    EXPECT_TRUE(dshas(prec, "Lost both eyes: -9"));
    EXPECT_TRUE(dshas(show(0, st_size), "Number of Eyes: 2  (currently 0)"));
    seteffect(0, 802, 1);
    EXPECT_TRUE(dshas(show(0, st_prec), "Lost an eye: -3"));
    EXPECT_TRUE(dshas(show(0, st_size), "Number of Eyes: 2  (currently 1)"));
}

TEST_F(DetailStats, EveryCodeOfTheUnitBoxShowsItsHeading)
{
    mkcom(0, 0, "Orvane");
    struct row {
        int code;
        const char *heading;
    } rows[] = {
        {st_hp, "Hit Points"},       {st_speed, "Combat Speed"}, {st_str, "Strength"},
        {st_att, "Attack Skill"},    {st_mr, "Magic Resistance"}, {st_prot, "Natural Protection & Armor"},
        {st_enc, "Encumbrance"},     {st_fatigue, "Fatigue"},    {st_prec, "Precision"},
        {st_def, "Defence Skill"},   {st_morale, "Morale"},      {st_lead, "Leadership Values"},
        {st_size, "Size"},           {st_age, "Age"},            {st_mapmove, "Map Move"},
        {st_xp, "Experience Points"}, {st_undeadlead, "Leadership Values"}, {st_magiclead, "Leadership Values"},
    };
    for (const row &r : rows) {
        const std::vector<std::string> lines = show(0, r.code);
        EXPECT_TRUE(dshas(lines, r.heading)) << r.code;
        EXPECT_TRUE(dshas(lines, "Exit")) << r.code;
        EXPECT_EQ(lines.front(), "Fen Warden") << "titled with the type's name";
    }
}

TEST_F(DetailStats, GemTexts)
{
    mkunit(0);
    EXPECT_STREQ(gemtext(0), "no gems");
    setattr(MNR, 63, 2);
    EXPECT_STREQ(gemtext(0), "2 random elemental gem") << "no plural fix-up";
    setattr(MNR, 63, 0);
    setattr(MNR, 64, 3);
    EXPECT_STREQ(gemtext(0), "3 random sorcery gem");
    setattr(MNR, 64, 0);
    setattr(MNR, 32, 1);
    setattr(MNR, 36, 2);
    EXPECT_STREQ(gemtext(0), "1 water gem & 2 nature gem");
    setattr(MNR, 30, 1);
    EXPECT_STREQ(gemtext(0), "4 gems");
}

TEST_F(DetailStats, SummonsAtTheStartOfBattle)
{
    char text[400];
    EXPECT_EQ(battlestarttext(MNR, text, sizeof text), 0);
    EXPECT_STREQ(text, "") << "no summons, no tooltip";
    EXPECT_EQ(battlestarttext(0, text, sizeof text), 0);
    setattr(MNR, 442, OTHER);
    setattr(MNR, 437, MOUNT);
    EXPECT_EQ(battlestarttext(MNR, text, sizeof text), 2);
    const std::string s = text;
    EXPECT_EQ(s.rfind("Has 2d6 ", 0), 0u) << s;
    EXPECT_NE(s.find("and 2 "), std::string::npos) << s;
    EXPECT_NE(s.find("at his side at the start of each battle."), std::string::npos) << s;
}

TEST_F(DetailStats, ABadTypeIsAProgramFault)
{
    mkunit(0);
    EXPECT_EXIT(ds(0, -1, st_att), testing::ExitedWithCode(1), "ds: bad mnr");
}

}  // namespace
