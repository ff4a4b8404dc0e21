#include "world/provinces/landnames.h"

#include <array>

#include "runtime/exit.h"

int landnamelast[NLANDNAMELISTS];

namespace {

constexpr std::string_view plains[] = {
    "Brannmoor", "Wide Reach", "Sallow Fields", "Tessengrass", "Hollin Lea", "Orrin Plain",
    "Wendmark", "Grey Steppe", "Ashcombe Flats", "end"};
constexpr std::string_view forest[] = {
    "Thornwold", "Elderhollow", "Mirkenwood", "Gallowgreen", "Ferncleft", "Old Yewdale",
    "Brackenholt", "end"};
constexpr std::string_view hills[] = {
    "Crowtop Downs", "Harrowhill", "Wyrmsback", "Linden Knolls", "Stonebarrow", "Cairnridge",
    "end"};
constexpr std::string_view mountain[] = {
    "Kaldspire", "The Iron Teeth", "Varn Crags", "Skarn Peaks", "Frostgate Heights",
    "Drumhollow Fells", "end"};
constexpr std::string_view swamp[] = {
    "Sedgemire", "Blackwater Fen", "Murkholm", "Reedmarsh", "The Sunken Mere", "Gloamfen",
    "end"};
constexpr std::string_view waste[] = {
    "Dustreach", "The Burnt Barrens", "Saltpan", "Cinderwaste", "Hollow Sands", "Bleakmoor",
    "end"};
constexpr std::string_view farm[] = {
    "Millbrook", "Haywick", "Sheaf Vale", "Barleycote", "Orchardholm", "Goldfurrow", "end"};
constexpr std::string_view sea[] = {
    "Gullwater", "The Windward Sound", "Strait of Sorrel", "Brine Bay", "Tidemark Sea",
    "Pearl Shallows", "end"};
constexpr std::string_view deepsea[] = {
    "The Abyssal Dark", "Drowned Vault", "Leviathan Deep", "The Cold Trench", "Whalesgrave",
    "end"};
constexpr std::string_view cave[] = {
    "Glowmoss Hollow", "The Echo Halls", "Deepdelve", "Shadowvault", "Crystal Warren",
    "Gloomreach", "end"};

struct wordlist {
    const std::string_view *words;
    int n;
};

constexpr std::array<wordlist, NLANDNAMELISTS> lists = {{
    {plains, int(std::size(plains))}, {forest, int(std::size(forest))},
    {hills, int(std::size(hills))}, {mountain, int(std::size(mountain))},
    {swamp, int(std::size(swamp))}, {waste, int(std::size(waste))},
    {farm, int(std::size(farm))}, {sea, int(std::size(sea))},
    {deepsea, int(std::size(deepsea))}, {cave, int(std::size(cave))},
}};

}  // namespace

std::string_view landnameword(int k, int i)
{
    fatalif(k < 0 || k >= NLANDNAMELISTS, "landnameword: bad list");
    fatalif(i < 0 || i >= lists[k].n, "landnameword: bad index");
    return lists[k].words[i];
}

void countlandnames()
{
    for (int k = 0; k < NLANDNAMELISTS; k++) {
        int i = 0;
        while (i < lists[k].n && lists[k].words[i] != "end")
            i++;
        landnamelast[k] = i - 1;
    }
}
