/*
 * Draws a random name that suits a terrain. Each list comes either from the game data, when that
 * has names for it, or from the compiled-in words, and listsize and landnameword make both look
 * alike by closing them with "end". countlandnames finds the last index before that word, and pick
 * draws from 0 up to it, recounting first when the stored index no longer matches the list.
 * namecount tells how many provinces bear a given name.
 */
#include "world/provinces/landnames.h"

#include <array>
#include <cstring>

#include "runtime/exit.h"
#include "runtime/rng.h"
#include "world/provinces/land.h"
#include "world/provinces/landnamedata.h"

int landnamelast[NLANDNAMELISTS];

namespace {

// The lists a program without its game data draws from (tests of the
// rules, a world reset before the data is read); the game data gives each
// list its full set of names (landnamedata.h). Each opens with its three
// oldest names.
constexpr std::string_view generic[] = {
    "Andoria", "Epernia", "Ferra", "Brannmoor", "Wide Reach", "Tessengrass", "Hollin Lea",
    "Orrin Plain", "Wendmark", "Grey Steppe", "Ashcombe Flats", "Sallow Fields", "Corveth",
    "Lindmarch", "Odrassa", "Pellinor", "Quennel", "Rhosmere", "Sarvine", "Tallowmark", "end"};
constexpr std::string_view farm[] = {
    "Glimmering Fields", "The Promised Land", "Summerlands", "Millbrook", "Haywick", "Sheaf Vale",
    "Barleycote", "Orchardholm", "Goldfurrow", "Ryeburn", "Harvest Hollow", "end"};
constexpr std::string_view coastfarm[] = {
    "Baypond", "Grain Gate", "Bright Gate", "Saltmeadow", "Kelpfield", "Harbour Acres",
    "Dunewheat", "Shorecroft", "end"};
constexpr std::string_view forest[] = {
    "Feldan Forest", "Silvania", "Dendra Nigra", "Thornwold", "Elderhollow", "Mirkenwood",
    "Gallowgreen", "Ferncleft", "Old Yewdale", "Brackenholt", "end"};
constexpr std::string_view highland[] = {
    "Nifel", "Muspel", "Birman Highs", "Crowtop Downs", "Harrowhill", "Wyrmsback",
    "Linden Knolls", "Stonebarrow", "Cairnridge", "Kaldspire", "The Iron Teeth", "Varn Crags",
    "Skarn Peaks", "Frostgate Heights", "Drumhollow Fells", "end"};
constexpr std::string_view swamp[] = {
    "Ogdan Mirks", "Diluphe", "Emain", "Sedgemire", "Blackwater Fen", "Murkholm", "Reedmarsh",
    "The Sunken Mere", "Gloamfen", "end"};
constexpr std::string_view waste[] = {
    "Lost Lands", "Witherland", "Western Plains", "Dustreach", "The Burnt Barrens", "Saltpan",
    "Cinderwaste", "Hollow Sands", "Bleakmoor", "end"};
constexpr std::string_view sea[] = {
    "Underhome", "Smallsea", "Blue Water", "Gullwater", "The Windward Sound", "Strait of Sorrel",
    "Brine Bay", "Tidemark Sea", "Pearl Shallows", "end"};
constexpr std::string_view deepsea[] = {
    "The Darks", "Mu", "Sea of Silence", "The Abyssal Dark", "Drowned Vault", "Leviathan Deep",
    "The Cold Trench", "Whalesgrave", "end"};
constexpr std::string_view cave[] = {
    "Underdark", "Silent Cavern", "The Hole", "Glowmoss Hollow", "The Echo Halls", "Deepdelve",
    "Shadowvault", "Crystal Warren", "Gloomreach", "end"};

struct wordlist {
    const std::string_view *words;
    int n;
};

// Indexed by landnamelist, so the order here must follow that enum; the same k also selects the
// list in the game data.
constexpr std::array<wordlist, NLANDNAMELISTS> lists = {{
    {generic, int(std::size(generic))}, {farm, int(std::size(farm))},
    {coastfarm, int(std::size(coastfarm))}, {forest, int(std::size(forest))},
    {highland, int(std::size(highland))}, {swamp, int(std::size(swamp))},
    {waste, int(std::size(waste))}, {sea, int(std::size(sea))},
    {deepsea, int(std::size(deepsea))}, {cave, int(std::size(cave))},
}};

// Every name must fit a province's name field.
constexpr bool namesfit()
{
    // Runs at compile time: 35 characters leave one byte of the 36-byte field for the terminator.
    for (const wordlist &l : lists)
        for (int i = 0; i < l.n; i++)
            if (l.words[i].size() > 35)
                return false;
    return true;
}
static_assert(namesfit(), "a province name holds at most 35 characters");

// Entries of list k up to and including "end": the game data's names when
// the data filled the list, else the compiled-in ones.
int listsize(int k)
{
    // Three names from the data give 4, index 3 being an "end" that is not stored but supplied by
    // landnameword.
    const int d = landnamedatacount(k);
    return d > 0 ? d + 1 : lists[k].n;
}

void pick(int k, char *dest)
{
    fatalif(dest == nullptr, "landname pick: no field");
    // A list not counted yet (no world reset so far), or filled since, is
    // counted here, so a draw never reaches "end".
    if (landnamelast[k] < 0 || landnamelast[k] + 1 >= listsize(k) || landnameword(k, landnamelast[k] + 1) != "end")
        countlandnames();
    // The compiled-in generic list has 20 names and then "end", so landnamelast is 19 and the draw
    // is one of 20 indexes, 0 to 19.
    const int i = rndn(landnamelast[k] + 1);
    const std::string_view w = landnameword(k, i);
    // namecount compares the whole field, so bytes left from a longer old name would make equal
    // names differ.
    std::memset(dest, 0, 36);
    std::memcpy(dest, w.data(), w.size() < 35 ? w.size() : 35);
}

}  // namespace

std::string_view landnameword(int k, int i)
{
    fatalif(k < 0 || k >= NLANDNAMELISTS, "landnameword: bad list");
    // The index of "end" itself is allowed, since the counting loop has to read it.
    fatalif(i < 0 || i >= listsize(k), "landnameword: bad index");
    const int d = landnamedatacount(k);
    // A list comes wholly from one source: data names are never topped up with compiled-in ones.
    if (d > 0) return i < d ? std::string_view(landnamedataword(k, i)) : std::string_view("end");
    return lists[k].words[i];
}

void countlandnames()
{
    for (int k = 0; k < NLANDNAMELISTS; k++) {
        const int n = listsize(k);
        int i = 0;
        // The bound is tested first because landnameword is fatal at index n.
        while (i < n && landnameword(k, i) != "end")
            i++;
        landnamelast[k] = i - 1;
    }
}

void randgenericname(char *dest) { pick(LN_GENERIC, dest); }
void randfarmname(char *dest) { pick(LN_FARM, dest); }
void randcoastfarmname(char *dest) { pick(LN_COASTFARM, dest); }
void randforestname(char *dest) { pick(LN_FOREST, dest); }
void randhighlandname(char *dest) { pick(LN_HIGHLAND, dest); }
void randswampname(char *dest) { pick(LN_SWAMP, dest); }
void randwastename(char *dest) { pick(LN_WASTE, dest); }
void randseaname(char *dest) { pick(LN_SEA, dest); }
void randdeepseaname(char *dest) { pick(LN_DEEPSEA, dest); }
void randcavename(char *dest) { pick(LN_CAVE, dest); }

int namecount(const char *name)
{
    char field[36] = {};
    // strncpy fills the rest of the field with zeros, which the 36-byte comparison needs; a null
    // name is counted as an empty one.
    std::strncpy(field, name ? name : "", sizeof field);
    int n = 0;
    // The cap keeps the loop inside the land table; with no map loaded highestland is -1 and the
    // count is 0.
    const int top = highestland < MAXLAND ? highestland : MAXLAND - 1;
    for (int l = 1; l <= top; l++)
        if (std::memcmp(land[l].name, field, sizeof field) == 0)
            n++;
    return n;
}
