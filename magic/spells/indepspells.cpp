/*
 * Tells which spells a monster type knows, as a list of spell names. The lists are constant
 * arrays, bytype ties monster numbers to them, and indepspellnames walks that table and falls back
 * on anyother. The answer is a view into those arrays and not a copy; they last as long as the
 * program, so it may be kept. Nothing here checks a name against the spell table, so a misspelt
 * one compiles without complaint.
 */
#include "magic/spells/indepspells.h"

#include <array>

namespace {

using namelist = std::span<const char *const>;

// The four names for type 92. windmaster repeats them at its end, written out again, so a change
// here does not reach type 93.
constexpr const char *cloudmage[] = {"Shocking Grasp", "Resist Lightning", "Mistform", "Charge Body"};
constexpr const char *windmaster[] = {"Wind Guide",      "Orb Lightning",   "Shock Wave", "Shocking Grasp",
                                      "Resist Lightning", "Mistform",        "Charge Body"};
constexpr const char *conjurer[] = {"Animate Skeleton", "Dust to Dust", "Hand of Dust"};
// Four names of its own, then the three of conjurer in the same order. They are separate copies,
// so both lists need the edit when a shared name changes.
constexpr const char *circlemaster[] = {"Raise Skeletons", "Agony",        "Pain Transfer", "Summon Imp",
                                        "Animate Skeleton", "Dust to Dust", "Hand of Dust"};
// Types 96 and 97 both point here, so an edit changes the two together.
constexpr const char *azure[] = {"Cold Resistance", "Breath of Winter", "Desiccation",
                                 "Resist Fire",     "Quickness",        "Cold Blast"};
constexpr const char *pyromancer[] = {"Fire Resistance", "Fire Darts", "Burning Hands"};
// Four names followed by the whole of pyromancer, again as a copy.
constexpr const char *pyriphlegeton[] = {"Fire Fend",       "Flame Bolt", "Holy Pyre",    "Fireball",
                                         "Fire Resistance", "Fire Darts", "Burning Hands"};
constexpr const char *hydromancer[] = {"Cold Bolt",    "Cold Blast",   "Summon Water Power", "Sailors' Death",
                                       "Water Strike", "Water Shield", "Water Ward"};
constexpr const char *woodhenge[] = {"Barkskin", "Heal", "Strength of Giants", "Sleep"};
constexpr const char *shadowseer[] = {"Enslave Mind", "Stellar Cascades", "Magic Duel"};
constexpr const char *bloodhenge[] = {"Barkskin",      "Poison Touch",  "Sleep Cloud", "Poison Cloud",
                                      "Agony",         "Maggots",       "Sabbath Master", "Sabbath Slave",
                                      "Blood Rain",    "Resist Poison"};
constexpr const char *cyclops[] = {"Hand of Death", "Wither Bones",  "Drain Life", "Soul Vortex",
                                   "Disintegrate",  "Resist Magic",  "Ironskin"};
// Type 170 knows just these two. Type 321 has the separate list lizardshaman2, and Curse is the
// only name found in both.
constexpr const char *lizardshaman[] = {"Curse", "Barkskin"};
// Serves types 178 and 179. necromancer opens with the same first four names but is kept apart,
// for type 310.
constexpr const char *lich[] = {"Raise Dead", "Raise Skeletons", "Hand of Death", "Ghost Grip",  "Terror",
                                "Cloud of Death", "Wither Bones", "Undead Horde", "Bane Fire", "Wind of Death"};
constexpr const char *seraph[] = {"Hand of Death", "Raise Dead", "Animate Skeleton"};
constexpr const char *wightmage[] = {"Raise Dead", "Raise Skeletons", "Hand of Dust", "Decay"};
// Types 302 and 312 share these eighteen names.
constexpr const char *highmagics[] = {"Aim",         "Combustion",   "Quickness",      "Dust to Dust",
                                      "Stoneskin",   "Barkskin",     "Leprosy",        "Panic",
                                      "Summon Imp",  "Mind Burn",    "Desiccation",    "Fire Blast",
                                      "Geyser",      "Fire Resistance", "Cold Bolt",   "Lightning Bolt",
                                      "Shock Wave",  "Earth Meld"};
constexpr const char *icedruid[] = {"Breath of Winter", "Numbness", "Dust to Dust", "Cold Bolt", "Cold Blast"};
constexpr const char *necromancer[] = {"Raise Dead", "Raise Skeletons", "Hand of Death", "Ghost Grip",
                                       "Dust to Dust"};
// The spectral mage's list, which the second lizard shaman learns after
// its own three.
#define SPECTRAL                                                                                        \
    "Hand of Dust", "Soul Slay", "Resist Magic", "Magic Duel", "Enslave Mind", "Curse", "Astral Shield", \
        "Nether Bolt", "Burning Hands", "Magma Bolts", "Ghost Grip", "Eagle Eyes", "Earth Grip",        \
        "Shocking Grasp", "Orb Lightning", "Fire Shield"
// An array cannot be spliced into the initializer of another, so the macro writes the sixteen
// names out in place: 3 + 16 = 19 entries here.
constexpr const char *lizardshaman2[] = {"Mass Protection", "Paralyze", "Sleep Cloud", SPECTRAL};
// The same sixteen names alone, for type 329. A name added to the macro reaches both lists, and
// the macro is dropped right after this line so that it cannot be used further down.
constexpr const char *spectralmage[] = {SPECTRAL};
#undef SPECTRAL
constexpr const char *starspawn[] = {"Enslave Mind", "Soul Slay", "Magic Duel", "Curse", "Sleep"};
constexpr const char *illusionist[] = {"Phantasmal Army", "False Horror", "Phantasmal Warrior", "Ghost Wolves",
                                       "Mistform",        "Mirror Image", "Mists of Deception"};
// For type 344 only. Four of its seven names are also in sorceresses, but the two lists are
// independent.
constexpr const char *blacksorceress[] = {"Blindness", "Mind Burn", "Dust to Dust", "Petrify",
                                          "Decay",     "Sleep",     "Tangle Vines"};
// One list for eight types: 346, 347, 349, 350, 352, 353, 355 and 356. To give one of them a
// different spell, make a new array and change its row in bytype.
constexpr const char *sorceresses[] = {"Fire Darts", "Shocking Grasp", "Charge Body", "Desiccation",
                                       "Cold Bolt",  "Mind Burn",      "Dust to Dust", "Decay",
                                       "Barkskin",   "Tangle Vines",   "Blood Boil"};
// Four of these names, Summon Water Power and the three Water spells, are also in hydromancer as
// separate entries.
constexpr const char *seaqueen[] = {"Summon Water Power", "Summon Water Elemental",
                                    "Summon Lesser Water Elemental", "Water Ward", "Water Shield",
                                    "Water Strike"};
constexpr const char *firelord[] = {"Burning Hands", "Immolation", "Fire blast"};
// Shared by types 404 and 439.
constexpr const char *vampirelord[] = {"Terror", "Summon Imp", "Raise Skeletons", "Raise Dead", "Drain Life"};
constexpr const char *harvester[] = {"Soul Slay", "Luck", "Hand of Death", "Terror"};
// Shared by types 519 and 580.
constexpr const char *trollking[] = {"Earthquake",  "Fists of Iron", "Sailors' Death", "Cold Blast",
                                     "Water Shield", "Water Strike",  "Shark Attack"};
// Shared by types 606 and 965, whose rows stand side by side in bytype although the numbers are
// far apart.
constexpr const char *greatmother[] = {"Strength of Gaia", "Summon Earthpower", "Tangle Vines", "Sleep",
                                       "Sleep Cloud",      "Wild Growth",       "Charm",        "Dust to Dust"};
constexpr const char *lamiaqueen[] = {"Terror", "Decay", "Sleep", "Luck"};
constexpr const char *treelord[] = {"Howl", "Tangle Vines", "Wild Growth"};
constexpr const char *mandragora[] = {"Tangle Vines", "Ghost Grip",    "Wild Growth", "Resist Poison",
                                      "Sleep Cloud",  "Regeneration",  "Dust to Dust", "Wither Bones",
                                      "Mass Regeneration", "Sleep",    "Terror"};
// Shared by types 649 and 650.
constexpr const char *trollmage[] = {"Earth Might", "Mind Burn", "Ghost Wolves", "False Fetters"};
constexpr const char *divinemummy[] = {"Disintegrate", "Dust to Dust", "Raise Skeletons",
                                       "Raise Dead",   "Hand of Death", "Ghost Grip",
                                       "Terror",       "Phoenix Pyre",  "Astral Fires"};
constexpr const char *huntlord[] = {"Vine Arrow", "Howl", "Haste", "Growing Fury", "Panic", "Wild Growth",
                                    "Strength of Gaia"};
constexpr const char *kappamage[] = {"Quickness", "Cold Bolt", "Water Strike"};
// Has no row in bytype. It is the answer for every type without one, so a name added here reaches
// all of those at once.
constexpr const char *anyother[] = {
    "Phoenix Power",  "Combustion",     "Flame Bolt",      "Flare",        "Bonds of Fire",
    "Summon Water Power", "Ice Shield", "Slime",           "Geyser",       "Cold Bolt",
    "Numbness",       "Water Strike",   "Personal Luck",   "Star Fires",   "Astral Shield",
    "Mind Burn",      "Mirror Image",   "False Fetters",   "Shock Wave",   "Lightning Bolt",
    "Summon Earthpower", "Stoneskin",   "Earth Might",     "Earth Grip",   "Fists of Iron",
    "Legions of Steel", "Tangle Vines", "Personal Regeneration", "Vine Arrow", "Sleep Cloud",
    "Panic",          "Barkskin",       "Eagle Eyes",      "Decay",        "Weakness",
    "Animate Skeleton", "Raise Dead",   "Raise Skeletons", "Summon Imp",   "Agony",
    "Leeching Touch", "Mirror Image",   "Sleep",           "Luck",         "Phantasmal Warrior"};

// names holds only a pointer and a length, and the length comes from the array itself. A list can
// therefore grow or shrink without a change to its row.
struct mages {
    int mnr;
    namelist names;
};

// Monster types of the shipped table and what each of them knows.
constexpr mages bytype[] = {
    {92, cloudmage},      {93, windmaster},     {94, conjurer},     {95, circlemaster},
    {96, azure},          {97, azure},          {98, pyromancer},   {99, pyriphlegeton},
    {103, hydromancer},   {105, woodhenge},     {106, shadowseer},  {122, bloodhenge},
    {156, cyclops},       {170, lizardshaman},  {178, lich},        {179, lich},
    {252, seraph},        {299, wightmage},     {302, highmagics},  {312, highmagics},
    {309, icedruid},      {310, necromancer},   {321, lizardshaman2}, {329, spectralmage},
    {332, starspawn},     {341, illusionist},   {344, blacksorceress}, {346, sorceresses},
    {347, sorceresses},   {349, sorceresses},   {350, sorceresses}, {352, sorceresses},
    {353, sorceresses},   {355, sorceresses},   {356, sorceresses}, {359, seaqueen},
    {389, firelord},      {404, vampirelord},   {439, vampirelord}, {491, harvester},
    {519, trollking},     {580, trollking},     {606, greatmother}, {965, greatmother},
    {609, lamiaqueen},    {621, treelord},      {641, mandragora},  {649, trollmage},
    {650, trollmage},     {778, divinemummy},   {780, huntlord},    {1530, kappamage},
};

}  // namespace

// Type 97 gets the six names of azure; type 100 has no row and gets anyother.
std::span<const char *const> indepspellnames(int mnr)
{
    // The first row with the number wins, so a second row for the same type would never be
    // reached. The rows are not in strict number order (312 stands before 309, 965 before 609), so
    // a binary search would need them sorted first.
    for (const mages &m : bytype)
        if (m.mnr == mnr) return m.names;
    // The answer is never empty. Numbers that are no monster type, such as 0 or -1, end here too,
    // and the caller cannot tell them from an unlisted type.
    return anyother;
}
