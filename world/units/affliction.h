// Afflictions: lasting injuries and curses, one bit each in a unit's `affl`
// word, and the other named bits of the unit flag words.
#pragma once

#include <cstdint>

enum afflictionbit : int {
    af_diseased = 0,
    af_lostweapon = 4,       // a lost natural weapon; its text follows the monster type
    af_blind = 12,
    af_limp = 18,
    af_weakened = 20,
    af_fright = 21,
    af_mute = 22,
    af_chestwound = 23,
    af_crippled = 24,
    af_feebleminded = 25,    // hides dementia in the list
    af_neverheal = 26,
    af_losthead = 31,
    af_dementia = 37,
    af_slayedsoul = 49,
};

constexpr std::uint64_t afflmask(int bit)
{
    return std::uint64_t{1} << bit;
}

// Bits of `flags2` that the world rules test by name.
inline constexpr std::uint64_t f2_mount = std::uint64_t{1} << 48;
inline constexpr std::uint64_t f2_anonymous = std::uint64_t{1} << 52;  // shown as "Anonymous"

// The bits the unit screen lists, in the order it lists them.
inline constexpr int afflorder[] = {
    af_diseased, af_blind, af_crippled, af_feebleminded, af_dementia, af_mute, af_limp,
    af_weakened, af_fright, af_chestwound, af_neverheal, af_lostweapon, af_losthead,
    af_slayedsoul,
};

// The unit screen's text of an affliction bit; "" for bits without a fixed
// text (the lost natural weapon, whose text comes with the monster type, and
// bits that are no affliction).
const char *afflictionname(int bit);

// Fills bits[] with the afflictions set in affl, in the unit screen's order,
// leaving out dementia when feeble-mindedness is set. Answers the count
// (at most max).
int listafflictions(std::uint64_t affl, int *bits, int max);

// Lost eyes and arms are no bits: the unit attributes ukey::eyeslost and
// ukey::armslost count them. The text of the n-th lost eye (1 = the first):
// "Lost an eye", and "Lost the other eye as well" for the second of a unit
// without extra eyes (ukey::eyes).
const char *losteyetext(int n, int manyeyes);
const char *lostarmtext();
