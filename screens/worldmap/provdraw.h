// One province's marks on the world map for one viewing nation: flags and
// forts, sieges, temples and laboratories, sites, thrones, gateways, story
// events, dominion candles or the income box, scouts, the name, the travel
// time of the selected army, the army picture and the effects of local
// enchantments; or, for the map editor, its flag, name and terrain marks.
// Every mark is a gui area of this frame.
#pragma once

#include <array>
#include <cstdint>

#include "world/provinces/land.h"

constexpr int provview_editor = 1;
constexpr int provview_game = 2;

// Map filters of the nation (its "Map Filters" choices).
constexpr int mf_flags = 0x4;
constexpr int mf_armies = 0x8;
constexpr int mf_events = 0x40;
constexpr int mf_incomebox = 0x80;
constexpr int mf_forts = 0x100;
constexpr int mf_sites = 0x200;
constexpr int mf_names = 0x400;
constexpr int mf_candles = 0x4000;

// What the turn screen tells the map about its selected army, and the map
// editor about its display groups.
struct provdrawinput {
    std::array<uint8_t, MAXLAND> reachable{};    // above 0: the army can go there
    std::array<int16_t, MAXLAND> travelturns{};  // turns to get there
    int showtravel = 0;
    int editorgroups = 0;  // the ed_ groups below
};
constexpr int ed_terrain = 0x1;
constexpr int ed_thrones = 0x2;
constexpr int ed_starts = 0x4;
constexpr int ed_manysites = 0x8;
extern provdrawinput provinput;

// The province's marks in the game view (mode 2) or the editor view (mode
// 1); selected 1 pulses its flag. A negative province stops the program
// ("flag: bad lnr").
void drawprov(int viewer, int lnr, int mode, int selected);
// The army picture standing in the province at screen (x, y) (map screen,
// y down), for count units, with its tooltip.
void dnab(float x, float y, int viewer, int lnr, float size, int count);
// The two most numerous unit types of the province with their counts; 0
// when none stands there.
int provmaintypes(int lnr, int *t1, int *n1, int *t2, int *n2);
// Units standing in the province.
int landarmysize(int lnr);
