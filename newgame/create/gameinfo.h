// The settings a new game is played by: `setgameinfo` fills the game-info
// record from the command line's new-game options and the number of players,
// before the Game Settings screen (when there is one) lets the creator change
// them.
#pragma once

#include <cstdint>

// Game flag bits of gameinfo.gameflags.
enum gameflag : int32_t {
    gf_nonationinfo = 0x1,      // no information on other nations
    gf_scoregraphs = 0x2,       // every nation's score graphs visible
    gf_mapnamefilter = 0x4,     // set by a map, never here
    gf_renaming = 0x10,         // commanders may be renamed
    gf_nocheatdet = 0x20,       // illegal pretender designs go unreported
    gf_artrest = 0x40,          // one unique artifact per nation and month
    gf_disciples = 0x80,        // disciple game
    gf_clustered = 0x100,       // clustered start positions
    gf_storyminor = 0x200,      // minor story events
    gf_storyall = 0x600,        // all story events
    gf_randres = 0x800,         // random start research
    gf_lvl9rest = 0x1000,       // one level 9 spell researched at a time
    gf_edgestart = 0x2000,      // start positions at the map's edge
    gf_randwrapew = 0x4000,     // random map wraps east-west
    gf_randwrapns = 0x8000,     // random map wraps north-south
    gf_weakdiplo = 0x10000,     // pacts may be broken at will
    gf_nodiplo = 0x20000,       // no formal diplomacy
    gf_anyonestarts = 0x40000,  // anyone may start the game (lobby)
};

// Victory conditions of gameinfo.victory.
enum victorykind : int16_t {
    vc_conquer = 0,
    vc_dominion = 2,
    vc_provinces = 3,
    vc_research = 4,
    vc_thrones = 6,
};

// setgameinfo modes.
constexpr int GI_KEEPAUTOHOST = 0;  // 0 or less: autohost and default rarity kept
constexpr int GI_ONEHUMAN = 1;
constexpr int GI_MANYHUMANS = 2;
constexpr int GI_LOBBY = 3;

// Fills the settings part of the game-info record from the new-game options
// for a game of `players` nations, draws the game's seed (from the cosmetic
// generator, so a run with the run-to-run door fixed repeats it) and sets
// the master password. Mode: 1 a single human (autohost on, rare events by
// default), 2 or more several humans or a lobby (autohost off, common
// events), 0 or less keeps the autohost byte and the current rarity as the
// default. The era must already be in the record: the site frequency
// follows it when the option leaves it open.
void setgameinfo(int mode, int players);
