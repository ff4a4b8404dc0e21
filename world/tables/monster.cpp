#include "world/tables/monster.h"

#include <cstring>

#include "runtime/log.h"
#include "runtime/strutil.h"
#include "runtime/exit.h"

monrec monster[monstercap];
int monfreshfrom = -1;

namespace {

// The whole table is zero at load; marking the two rows here keeps the
// 17 MB table out of the program file, untouched until used, and the table
// never seen without its end.
void markempty()
{
    putname(monster[0].name, "no one");
    monster[0].shape = shape_humanoid;
    setmonend(1);
}
const int monsters_ready = (markempty(), 1);

// Monster commands that set one bit of the monflag word and touch nothing
// else, in bit order. The commands with side effects are handled in
// monflagcmd; their bits are listed in monflagwords below.
struct flagword { const char *word; uint64_t bit; };
constexpr flagword plainmonflags[] = {
    {"heal", mf_heal},
    {"mounted", mf_mounted},
    {"animal", mf_animal},
    {"wastesurvival", mf_wastesurvival},
    {"neednoteat", mf_neednoteat},
    {"flying", mf_flying},
    {"trample", mf_trample},
    {"immobile", mf_immobile},
    {"immortal", mf_immortal},
    {"forestsurvival", mf_forestsurvival},
    {"swampsurvival", mf_swampsurvival},
    {"holy", mf_holy},
    {"mountainsurvival", mf_mountainsurvival},
    {"glamour", mf_glamour},
    {"noheal", mf_noheal},
    {"ethereal", mf_ethereal},
    {"coldblood", mf_coldblood},
    {"inanimate", mf_inanimate},
    {"female", mf_female},
    {"bluntres", mf_bluntres},
    {"slashres", mf_slashres},
    {"pierceres", mf_pierceres},
    {"slowrec", mf_slowrec},
    {"float", mf_float},
    {"blink", mf_blink},
    {"snow", mf_snow},
    {"swimming", mf_swimming},
    {"domimmortal", mf_domimmortal},
    {"illusion", mf_illusion},
    {"spiritform", mf_spiritform},
};

// Every word that sets a monflag bit, the plain ones and those with side
// effects ("coldres" and its kin only with the value 100).
constexpr flagword monflagwords[] = {
    {"amphibian", mf_amphibian},
    {"undead", mf_undead},
    {"coldres", mf_coldres},
    {"fireres", mf_fireres},
    {"poisonres", mf_poisonres},
    {"aquatic", mf_aquatic},
    {"shockres", mf_shockres},
    {"demon", mf_demon},
    {"pooramphibian", mf_pooramphibian},
    {"stealthy", mf_stealthy},
    {"noitem", mf_noitem},
    {"teleport", mf_blink},
};

struct flag2word { const char *word; uint32_t bit; uint32_t group; };
// Second-word commands that set a bit, with the group of bits each clears
// first (0: none).
constexpr flag2word monflag2words[] = {
    {"magicbeing", m2_magicbeing, 0},
    {"almostundead", m2_almostundead, 0},
    {"poormagicleader", m2_poormagicleader, m2_magicleaders},
    {"okmagicleader", m2_okmagicleader, m2_magicleaders},
    {"goodmagicleader", m2_goodmagicleader, m2_magicleaders},
    {"expertmagicleader", m2_expertmagicleader, m2_magicleaders},
    {"superiormagicleader", m2_superiormagicleader, m2_magicleaders},
    {"poorundeadleader", m2_poorundeadleader, m2_undeadleaders},
    {"okundeadleader", m2_okundeadleader, m2_undeadleaders},
    {"goodundeadleader", m2_goodundeadleader, m2_undeadleaders},
    {"expertundeadleader", m2_expertundeadleader, m2_undeadleaders},
    {"superiorundeadleader", m2_superiorundeadleader, m2_undeadleaders},
    {"noleader", m2_noleader, m2_leaders},
    {"poorleader", m2_poorleader, m2_leaders},
    {"goodleader", m2_goodleader, m2_leaders},
    {"expertleader", m2_expertleader, m2_leaders},
    {"superiorleader", m2_superiorleader, m2_leaders},
};

// Second-word commands that only clear.
struct clear2word { const char *word; uint32_t bits; };
constexpr clear2word monclear2words[] = {
    {"almostliving", m2_almostundead},
    {"nomagicleader", m2_magicleaders},
    {"noundeadleader", m2_undeadleaders},
    {"okleader", m2_leaders},
};

// Shape commands: the shape code and the item-slot mask they store.
// slotsdefault removes the mask so the humanoid default applies; slotskeep
// leaves it as it is.
constexpr int64_t slotsdefault = -1, slotskeep = -2;
struct shapeword { const char *word; int32_t shape; int64_t slots; };
constexpr shapeword shapewords[] = {
    {"humanoid", shape_humanoid, slotsdefault},
    {"mountedhumanoid", shape_humanoid, slots_mountedhumanoid},
    {"quadruped", shape_quadruped, slots_quadruped},
    {"lizard", shape_lizard, slots_lizard},
    {"naga", shape_naga, slotskeep},
    {"snake", shape_snake, slotskeep},
    {"bird", shape_bird, slotskeep},
    {"djinn", shape_djinn, slotskeep},
    {"troglodyte", shape_troglodyte, slots_troglodyte},
    {"miscshape", shape_misc, slotskeep},
};

int bitnr(uint64_t mask)
{
    return __builtin_ctzll(mask);
}

// "coldres" and its kin: the value 100 is the intrinsic resistance flag;
// any other value is an attribute and takes the flag away.
void resistance(int mnr, uint64_t bit, ukey key, int value)
{
    monrec &m = monster[mnr];
    if (value == 100) {
        m.flags |= bit;
        return;
    }
    m.flags &= ~bit;
    setmonattr(mnr, key, value);
}

}  // namespace

void resetmonsters()
{
    std::memset(monster, 0, sizeof monster);
    markempty();
}

monrec &monrow(int mnr)
{
    fatalif(mnr < 0 || mnr >= monstercap, "monrow: bad mnr");
    return monster[mnr];
}

bool ismonend(int mnr)
{
    if (mnr < 0 || mnr >= monstercap) return false;
    // Both marks: a mod that names a creature "end" does not cut the table.
    return monster[mnr].spr == -1 && std::strcmp(monster[mnr].name, "end") == 0;
}

void setmonend(int mnr)
{
    clearmon(mnr);
    putname(monster[mnr].name, "end");
    monster[mnr].spr = -1;
}

int monendrow()
{
    for (int i = 1; i < monstercap; i++) {
        if (i == monfreshfrom) i = monstercap - 1;
        if (ismonend(i)) return i;
    }
    return monstercap;
}

int monflagbyword(std::string_view word)
{
    for (const flagword &f : plainmonflags)
        if (word == f.word) return bitnr(f.bit);
    for (const flagword &f : monflagwords)
        if (word == f.word) return bitnr(f.bit);
    return -1;
}

int monflag2byword(std::string_view word)
{
    for (const flag2word &f : monflag2words)
        if (word == f.word) return bitnr(f.bit);
    return -1;
}

int monflagcmd(int mnr, std::string_view word, int value)
{
    monrec &m = monrow(mnr);
    for (const flagword &f : plainmonflags) {
        if (word == f.word) {
            m.flags |= f.bit;
            return 1;
        }
    }
    for (const flag2word &f : monflag2words) {
        if (word == f.word) {
            m.flags2 = (m.flags2 & ~f.group) | f.bit;
            return 1;
        }
    }
    for (const clear2word &f : monclear2words) {
        if (word == f.word) {
            m.flags2 &= ~f.bits;
            return 1;
        }
    }
    for (const shapeword &s : shapewords) {
        if (word == s.word) {
            m.shape = s.shape;
            if (s.slots == slotsdefault) delmonattr(mnr, ukey::itemslots);
            else if (s.slots != slotskeep) setmonattr(mnr, ukey::itemslots, s.slots);
            return 1;
        }
    }
    // The three ways of living under water exclude each other.
    constexpr uint64_t water = mf_amphibian | mf_aquatic | mf_pooramphibian;
    if (word == "amphibian") m.flags = (m.flags & ~water) | mf_amphibian;
    else if (word == "aquatic") m.flags = (m.flags & ~water) | mf_aquatic;
    else if (word == "pooramphibian") m.flags = (m.flags & ~water) | mf_pooramphibian;
    else if (word == "undead") {
        m.flags |= mf_undead;
        m.flags2 |= m2_almostundead;
    } else if (word == "demon") {
        m.flags |= mf_demon;
        m.flags2 |= m2_almostundead;
    } else if (word == "coldres") resistance(mnr, mf_coldres, ukey::coldres, value);
    else if (word == "fireres") resistance(mnr, mf_fireres, ukey::fireres, value);
    else if (word == "poisonres") resistance(mnr, mf_poisonres, ukey::poisonres, value);
    else if (word == "shockres") resistance(mnr, mf_shockres, ukey::shockres, value);
    else if (word == "heat") {
        // A mod's own aura strength replaces the built-in aura of 3.
        m.flags &= ~mf_heat;
        setmonattr(mnr, ukey::heat, value);
    } else if (word == "cold") {
        m.flags &= ~mf_cold;
        setmonattr(mnr, ukey::cold, value);
    } else if (word == "stealthy") {
        m.flags |= mf_stealthy;
        setmonattr(mnr, ukey::stealthy, value < 0 ? 0 : value > 1000 ? 1000 : value);
    } else if (word == "noitem") {
        m.flags |= mf_noitem;
        setmonattr(mnr, ukey::itemslots, slots_noitem);
    } else if (word == "noslowrec") m.flags &= ~mf_slowrec;
    else if (word == "nospiritform") m.flags &= ~mf_spiritform;
    else if (word == "teleport") {
        m.flags |= mf_blink;
        m.mapmove = 100;
    } else if (word == "mapteleport") m.mapmove = 100;
    else return 0;
    return 1;
}

void clearmon(int mnr)
{
    monrec &m = monrow(mnr);
    std::memset(&m, 0, sizeof m);
    m.shape = shape_humanoid;
}

void setmonname(int mnr, std::string_view name)
{
    putname(monrow(mnr).name, name);
}

void setmonstats(int mnr, const monstats &s)
{
    monrec &m = monrow(mnr);
    m.hp = s.hp;
    m.prot = s.prot;
    m.mr = s.mr;
    m.mor = s.mor;
    m.str = s.str;
    m.att = s.att;
    m.def = s.def;
    m.prec = s.prec;
    m.enc = s.enc;
    m.ap = s.ap;
    m.mapmove = s.mapmove;
    m.size = s.size;
}

int setmonattr(int mnr, ukey key, int64_t value)
{
    monrec &m = monrow(mnr);
    if (key == ukey::none) return 0;
    for (int i = 0; i < monattrcap && m.attr[i].key != 0; i++) {
        if (m.attr[i].key == keynr(key)) {
            m.attr[i].value = value;
            return 1;
        }
    }
    return addmonattr(mnr, key, value);
}

int addmonattr(int mnr, ukey key, int64_t value)
{
    monrec &m = monrow(mnr);
    if (key == ukey::none) return 0;
    // A full list has no terminator: readers stop at monattrcap as well.
    for (int i = 0; i < monattrcap; i++) {
        if (m.attr[i].key != 0) continue;
        m.attr[i].key = keynr(key);
        m.attr[i].value = value;
        if (i + 1 < monattrcap) m.attr[i + 1].key = 0;
        return 1;
    }
    mess("*** %s: too many attributes, %d dropped", m.name, keynr(key));
    return 0;
}

void delmonattr(int mnr, ukey key)
{
    monrec &m = monrow(mnr);
    int j = 0;
    for (int i = 0; i < monattrcap && m.attr[i].key != 0; i++)
        if (m.attr[i].key != keynr(key)) m.attr[j++] = m.attr[i];
    for (; j < monattrcap && m.attr[j].key != 0; j++) m.attr[j] = monattrpair{};
}

int monrawattr(int mnr, ukey key, int def)
{
    const monrec &m = monrow(mnr);
    for (int i = 0; i < monattrcap && m.attr[i].key != 0; i++)
        if (m.attr[i].key == keynr(key)) return static_cast<int32_t>(m.attr[i].value);
    return def;
}

int addmonweapon(int mnr, int wnr)
{
    monrec &m = monrow(mnr);
    if (wnr < 1 || wnr > 3999) return 0;
    for (int i = 0; i < monweaponcap; i++) {
        if (m.weapon[i] != 0) continue;
        m.weapon[i] = static_cast<int16_t>(wnr);
        return 1;
    }
    mess("*** %s: too many weapons, %d dropped", m.name, wnr);
    return 0;
}

int addmonarmor(int mnr, int anr)
{
    monrec &m = monrow(mnr);
    if (anr < 1 || anr > 1999) return 0;
    // Mods give at most three so that the entry after them stays 0; the
    // compiled-in data may fill all five directly.
    for (int i = 0; i < modmonarmors; i++) {
        if (m.armor[i] >= 1) continue;
        m.armor[i] = static_cast<int16_t>(anr);
        return 1;
    }
    mess("*** %s: too many armours, %d dropped", m.name, anr);
    return 0;
}

void clearmonweapons(int mnr)
{
    monrec &m = monrow(mnr);
    for (int16_t &w : m.weapon) w = 0;
}

void clearmonarmor(int mnr)
{
    monrec &m = monrow(mnr);
    for (int16_t &a : m.armor) a = 0;
}

int setmagicboost(int mnr, int path, int value)
{
    monrow(mnr);
    int key = magicboostkey(path);
    if (key < 0) return 0;
    return setmonattr(mnr, static_cast<ukey>(key), magicboostvalue(value));
}

void setsailing(int mnr, int space, int maxsize)
{
    monrow(mnr);
    setmonattr(mnr, ukey::sailspace, space < 1 ? 999 : space);
    setmonattr(mnr, ukey::sailing, maxsize >= 1 && maxsize <= 6 ? maxsize : 6);
}
