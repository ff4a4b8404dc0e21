// Fog of war: what a nation knows and sees of a province this turn, as one
// mask of bits. The host step asks it for what a turn file carries, which
// battles a nation watches and which sites it learns; the map, the path
// finder and the screens ask it before they show anything of a province.
#pragma once

#include <cstdint>

// The bits, by what their readers take them to mean.
constexpr uint32_t il_sees = 0x1;          // owner, fort, temple and flag seen: the full province record
constexpr uint32_t il_watch = 0x4;         // far attacks there may be watched, the chronicle opens
constexpr uint32_t il_income = 0x8;        // population, income, resources, recruitment points
constexpr uint32_t il_supplies = 0x10;     // supplies, unrest, the garrison's figures
constexpr uint32_t il_sites = 0x20;        // the magic sites there, the laboratory
constexpr uint32_t il_scales = 0x80;       // the dominion and its scales
constexpr uint32_t il_scouts = 0x100;      // scouts seen on the map
constexpr uint32_t il_spread = 0x200;      // close enough that the neighbours are seen too
constexpr uint32_t il_corpses = 0x400;     // the corpses there
constexpr uint32_t il_defence = 0x800;     // the province defence
constexpr uint32_t il_allyscouts = 0x2000; // allied scouts seen on the map
constexpr uint32_t il_known = 0x4000;      // the province and its name are known
constexpr uint32_t il_scales2 = 0x8000;    // the dominion scales, as bit 7
constexpr uint32_t il_domnation = 0x10000; // whose dominion it is
constexpr uint32_t il_secondname = 0x20000;  // shown under its second name, disguised
constexpr uint32_t il_battles = 0x40000;   // the battles fought there are watched

// What every nation gets of every province once the game has a winner.
constexpr uint32_t il_decided = 0x1CCFF;

// The mask of the nation for the province. Province 0, a cave wall, a
// negative nation or one past the nation table give 0; a province outside
// 0..1989 stops the program ("infolevel: bad lnr"). Answers are kept until
// clearinfocache.
uint32_t infolevel(int lnr, int nat);

// Forgets every kept answer. Whoever changes owners, forts, dominion,
// enchantments, commanders, turn messages or knowledge bytes calls it before
// the next question about a province.
void clearinfocache();

// What the nation's live commanders in the province are, as kept for the
// fog: 1 any, 2 a spy among them, 4 a priest, 8 one who counts the people
// (looked for only until a spy turns up; the look ends once 1, 2 and 4 are
// found). 0 for bad arguments.
int landunitflags(int lnr, int nat);

// The same mask worked out afresh from the world by the plain rule, every
// commander, message and enchantment scanned on each call and nothing kept.
// Far too slow for the host; it is what infolevel's prepared answers are
// checked against.
uint32_t infolevel_plain(int lnr, int nat);
