// Whether a commander can cast a ritual now, what it costs him, and how
// strongly a spell effect takes hold of a unit.
#pragma once

#include <cstdint>

// Result codes of ccls: 1 the commander can cast the ritual now.
enum cclsresult : int {
    ccls_ok = 1,
    ccls_noritual = -1,
    ccls_lowpaths = -2,
    ccls_nogems = -3,
    ccls_needwater = -4,
    ccls_nowater = -5,
    ccls_immobile = -6,
    ccls_terrain = -7,
    ccls_nosite = -8,
    ccls_cannotfly = -9,
    ccls_attribute = -10,
    ccls_mindless = -11,
    ccls_nofort = -12,
    ccls_montype = -13,
    ccls_alreadyench = -14,
    ccls_uniqueholder = -15,
    ccls_alivesummon = -16,
    ccls_notaffected = -17,
    ccls_nosun = -18,
    ccls_needench = -19,
    ccls_polyimmune = -20,
    ccls_scale = -21,
    ccls_toowarm = -22,
    ccls_flags1 = -23,
    ccls_flags2 = -24,
    ccls_flags3 = -25,
    ccls_notgod = -26,
    ccls_isgod = -27,
    ccls_toolarge = -28,
};

// 1 or the code of the first caster-side rule that fails. The ritual's gem
// cost for this commander goes to *cost (when given) before any rule is
// tested. A negative commander or spell, or a commander without a unit,
// stops the program.
int ccls(int cnr, int snr, int *cost);
// 1 for a ritual whose gem cost the caster chooses (the gems paid decide
// its strength), else 0.
int varcostspell(int snr);
// Gems of the spell's first path that this commander pays: its base cost
// changed by the caster's size and by site, event and enchantment rebates.
int ritualgemcost(int cnr, int snr);
// Percentage 0..300 by which the effect acts on the unit; 0 for a negative
// unit.
int affectedby(int unr, int effect, uint64_t spec);
