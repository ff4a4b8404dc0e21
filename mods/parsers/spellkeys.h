// The spell attribute commands: each keyword with the spell attribute it
// stores and the values it accepts, tried in this order after the spell
// commands with their own handling.
#pragma once

#include <cstdint>

// kind: 0 a number, 1 a monster, 4 a site, 6 a nation (-1 the nation the
// mod made last); 10 added to the kind appends the pair. lo equal to hi: a
// flag storing lo.
struct spellkeyrow {
    const char *word;
    int key;
    int64_t lo, hi;
    int kind;
};

inline constexpr spellkeyrow spellkeys[] = {
    {"sethome", 733, 1, 1, 0},
    {"reqspellsinger", 718, 616, 616, 0},
    {"reqnospellsinger", 719, 616, 616, 0},
    {"reqtaskmaster", 718, 379, 379, 0},
    {"reqnotaskmaster", 719, 379, 379, 0},
    {"reqseduce", 718, 298, 298, 0},
    {"reqnoseduce", 719, 298, 298, 0},
    {"reqplant", 718, 500, 500, 0},
    {"reqnoplant", 719, 500, 500, 0},
    {"onlyfriendlydst", 738, 0, 1, 0},
    {"onlyowndst", 786, 0, 1, 0},
    {"nowatertrace", 705, 0, 1, 0},
    {"nolandtrace", 706, 0, 1, 0},
    {"walkable", 707, 0, 1, 0},
    {"friendlyench", 729, 0, 1, 0},
    {"hiddenench", 708, 0, 1, 0},
    {"onlycoastsrc", 713, 0, 1, 0},
    {"nocastmindless", 779, 0, 1, 0},
    {"spellreqfly", 715, 0, 1, 0},
    {"polygetmagic", 732, 0, 1, 0},
    {"reqsun", 741, 0, 1, 0},
    {"ainocast", 742, 0, 1, 0},
    {"dispimmune", 798, 0, 2, 0},
    {"aibadlvl", 735, 0, 10, 0},
    {"provrange", 700, 0, 100, 0},
    {"maxbounces", 617, 0, 100, 0},
    {"strikesound", 721, 0, 249, 0},
    {"casttime", 787, 1, 1000, 0},
    {"godpathspell", 750, -1, 7, 0},
    {"aispellmod", 743, -100, 1000, 0},
    {"nogeosrc", 703, 0, 2147483647, 0},
    {"nogeodst", 704, 0, 2147483647, 0},
    {"onlygeosrc", 702, 0, 2147483647, 0},
    {"onlygeodst", 701, 0, 2147483647, 0},
    {"nextingeo", 724, 0, 2147483647, 0},
    {"farsumcom", 790, -100000, 19999, 1},
    {"onlymnr", 731, -100000, 19999, 11},
    {"notmnr", 744, -100000, 19999, 11},
    {"notfornation", 279, -1, 499, 16},
    {"onlyatsite", 711, 0, 3999, 4},
};

// Attributes only the game's own spells carry: the built-in data reaches
// them through these commands, mods never do.
inline constexpr spellkeyrow spellbuiltinkeys[] = {
    {"bindtoprov", 751, 1, 1, 0},         // the enchantment lies on the caster's province
    {"revealbound", 761, 1, 1, 0},        // every nation learns that province
    {"storecasterprov", 717, 1, 1, 0},    // the record keeps the caster's province
    {"turnspergem", 709, 1, 100, 0},      // months a province enchantment lasts per extra gem
    {"replaceench", 795, -1, 1000, 0},    // clears the same enchantment on the target first
    {"horrormarkchance", 748, 1, 1000, 0},
    {"stormhitchance", 726, 1, 100, 0},
};

inline constexpr int NSPELLKEYS = sizeof spellkeys / sizeof spellkeys[0];
