/*
 * Turns a unit's affliction word into an ordered list of bits and gives the text for each.
 * listafflictions picks the set bits in afflorder's order, and afflictionname looks a bit up in a
 * small table.
 */
#include "world/units/affliction.h"

namespace {

struct affltext {
    int bit;
    const char *text;
};

// Rows are found by their bit, so their order here is free. af_lostweapon has no row and gets the
// empty text.
constexpr affltext affltexts[] = {
    {af_diseased, "Diseased"},
    {af_blind, "Blind"},
    {af_crippled, "Crippled"},
    {af_feebleminded, "Feeble minded"},
    {af_dementia, "Dementia"},
    {af_mute, "Mute"},
    {af_limp, "Limp"},
    {af_weakened, "Weakened"},
    {af_fright, "Battle fright"},
    {af_chestwound, "Chest wound"},
    {af_neverheal, "Never healing wound"},
    {af_losthead, "Lost head"},
    {af_slayedsoul, "Slayed Soul"},
};

}  // namespace

const char *afflictionname(int bit)
{
    for (const affltext &a : affltexts)
        if (a.bit == bit) return a.text;
    return "";
}

int listafflictions(std::uint64_t affl, int *bits, int max)
{
    if (!bits || max < 1) return 0;
    int n = 0;
    for (int bit : afflorder) {
        // Tested before each write, so bits[] never receives more than max entries.
        if (n >= max) break;
        if (!(affl & afflmask(bit))) continue;
        // A feeble mind already says all that dementia would.
        if (bit == af_dementia && (affl & afflmask(af_feebleminded))) continue;
        bits[n++] = bit;
    }
    return n;
}

const char *losteyetext(int n, int manyeyes)
{
    // Only n = 2 with manyeyes 0 gets the special text; n = 1 or 3 gets the plain one.
    if (n == 2 && !manyeyes) return "Lost the other eye as well";
    return "Lost an eye";
}

const char *lostarmtext()
{
    return "Lost an arm";
}
