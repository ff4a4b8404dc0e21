// A mage of nation A at home (fort, laboratory) with a small table of
// spells of our own: battle spells and rituals of several paths, schools
// and levels, a chain of follow-on spells, and the magic screens recorded
// against scripts with the game's message box in the record.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "gui/areas/guistep.h"
#include "gui/areas/keys.h"
#include "gui/box/builders.h"
#include "gui/dialogs/boxmsg.h"
#include "gui/layout/slots.h"
#include "gui/record/record.h"
#include "runtime/boxmsg.h"
#include "runtime/log.h"
#include "runtime/seam.h"
#include "screens/magic/schools.h"
#include "screens/magic/spellchoice.h"
#include "tests/gui/golden.h"
#include "tests/orders/ofx.h"
#include "tests/screens/server/screenrec.h"
#include "world/tables/item.h"
#include "world/tables/spell.h"
#include "world/tables/spellattrs.h"

namespace magicfx {

using namespace ofx;

constexpr int sp_spark = 63;      // Fire battle spell, level 0
constexpr int sp_gloom = 64;      // Death battle spell, level 1
constexpr int sp_kindle = 65;     // Fire ritual that takes extra gems
constexpr int sp_blessing = 66;   // Holy ritual
constexpr int sp_unweave = 67;    // Astral 5 dispel
constexpr int sp_tide = 68;       // only under water
constexpr int sp_courier = 69;    // sends a laboratory item
constexpr int sp_lost = 70;       // of no school
constexpr int sp_stonecall = 71;  // only in the highlands
constexpr int sp_chain1 = 72, sp_chain2 = 73, sp_chain3 = 74;
constexpr int sp_quake = 75;      // Earth battle spell, level 2
constexpr int sp_gale = 76;       // Air battle spell
constexpr int sp_end = 80;

inline void mkbattle(int snr, const char *name, int path, int level, int reslevel, int gems)
{
    clearspell(snr);
    setspellname(snr, name);
    spell[snr].school = 0;
    spell[snr].reslevel = static_cast<int16_t>(reslevel);
    spell[snr].path[0] = static_cast<int8_t>(path);
    spell[snr].path[1] = -1;
    spell[snr].pathlevel[0] = static_cast<int8_t>(level);
    spell[snr].fatigue = static_cast<int16_t>(gems * 100);
    spell[snr].range = 20;
    spell[snr].effect = 2;
    spell[snr].sflags = 0x800000;
}
inline void mkritual(int snr, const char *name, int path, int level, int fatigue, int effect)
{
    mkbattle(snr, name, path, level, 1, 0);
    spell[snr].fatigue = static_cast<int16_t>(fatigue);
    spell[snr].effect = effect;
    spell[snr].range = 0;
}

// The spells of the fixture, the nation's spellbook and 20 gems a path.
inline void makemagic()
{
    for (int s = 1; s < sp_end; s++) clearspell(s);
    setspellend(sp_end);
    mkspell(spell_bolt, "Ember Rain", 0, 5, 10001);
    mkspell(spell_death, "Grave Hush", 5, 8, 10001);
    mkspell(spell_wish, "Bright Asking", 4, 7, 10034);
    mkbattle(sp_spark, "Spark", 0, 1, 0, 0);
    mkbattle(sp_gloom, "Gloom", 5, 1, 0, 1);
    mkbattle(sp_quake, "Quake", 3, 2, 2, 2);
    mkbattle(sp_gale, "Gale", 1, 1, 1, 0);
    mkritual(sp_kindle, "Kindle", 0, 1, 300, 10001);
    setspellattr(sp_kindle, static_cast<ukey>(773), 1);
    mkritual(sp_blessing, "Bright Vigil", 9, 1, 200, 10001);
    mkritual(sp_unweave, "Unweave", 4, 5, 100, 10030);
    mkritual(sp_tide, "Tide Call", 2, 1, 100, 10001);
    spell[sp_tide].sflags = 0x2000000;
    mkritual(sp_courier, "Courier", 1, 1, 100, 10042);
    setspellattr(sp_courier, static_cast<ukey>(785), 1);
    mkbattle(sp_lost, "Lost Verse", 0, 1, 0, 0);
    spell[sp_lost].school = -1;
    mkritual(sp_stonecall, "Stone Call", 0, 1, 100, 10001);
    setspellattr(sp_stonecall, static_cast<ukey>(702), 16);
    mkbattle(sp_chain1, "Ash Bolt", 0, 1, 3, 0);
    mkbattle(sp_chain2, "Ash Cloud", 0, 1, 3, 0);
    mkbattle(sp_chain3, "Ash Rain", 0, 1, 3, 0);
    int i = 0;
    for (int s : {spell_bolt, spell_death, spell_wish, sp_spark, sp_gloom, sp_quake, sp_gale, sp_kindle, sp_blessing,
                  sp_unweave, sp_tide, sp_courier, sp_lost, sp_stonecall, sp_chain1})
        spellbook[nat_a][i++] = static_cast<int16_t>(s);
    spellbook[nat_a][i] = -1;
    for (int &g : kingdom[nat_a].gems) g = 20;
}

class MagicWorld : public OrderWorld {
protected:
    int (*keptbox)(const char *, int) = nullptr;
    int keptdebug = 0;
    void SetUp() override
    {
        OrderWorld::SetUp();
        recordstart();
        setbasetextsize(15);
        keptbox = boxmsghook;
        boxmsghook = windowboxmsg;
        keptdebug = debuglevel;
        debuglevel = 0;
        makemagic();
        resetspellscroll();
        resetschoolfilter();
    }
    void TearDown() override
    {
        stoprecording();
        clearbox();
        guistep = guistepstate{};
        boxmsghook = keptbox;
        debuglevel = keptdebug;
        resetschoolfilter();
        for (int s = 1; s < sp_end; s++) clearspell(s);
        setspellend(1);
        seamunfix();
        OrderWorld::TearDown();
    }
    static void paths(std::initializer_list<int> levels)
    {
        int p = 0;
        for (uint8_t &v : com[mage].path) v = 0;
        for (int v : levels) com[mage].path[p++] = static_cast<uint8_t>(v);
    }
};

// The record from the last frame on.
inline std::string lastframe(const std::string &rec)
{
    const size_t at = rec.rfind("frame ");
    return at == std::string::npos ? rec : rec.substr(at);
}

inline bool shows(const std::string &rec, const std::string &text) { return rec.find(text) != std::string::npos; }

}  // namespace magicfx
