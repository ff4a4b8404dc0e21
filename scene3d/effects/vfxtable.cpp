/*
 * Builds a read-only table of visual-effect rows at compile time and looks up a row's interval at
 * run time. For a named row, the row number decides the flags through range lists, the flags' low
 * byte together with the name picks a family of numbers, and the name alone picks the colour. A
 * short list of complete example rows is then copied over the generated ones, so it has the last
 * word. Static assertions tie those examples to the names and range lists, so changing one without
 * the other stops the build. The final lookup depends on nothing but the finished table.
 */
#include <string_view>

#include "scene3d/effects/vfx.h"

// The visual-effect table. Row numbers, names, kinds and flag bits are fixed
// by the game data that names effects by number; the numeric columns follow
// one family per look (falling, single falling, mist, flying ball, exploding
// ball, clouds, pillars, bolts), with the colour taken from the row's name.

namespace {

// The position in this list is the effect number, so inserting or removing a name shifts every
// later row away from its ranges below. The text also steers the numbers: familyof and the colour
// search look for substrings in it, so rewording a name can change how its row looks. Too many
// names do not compile. Too few leave null pointers, which buildvfx would turn into string views
// during constant evaluation, and that stops the build as well.
constexpr const char *vfxnames[VFXDEFINED] = {
    "none", "falling colours", "falling white", "falling red", "falling green", "falling blue",
    "falling light red", "falling light green", "falling light blue", "falling purple",
    "falling yellow", "falling orange", "falling turq", "falling poison", "shimmering fire",
    "shimmering lightblue", "falling sleep", "sparkling greenish", "falling grey",
    "falling dark green", "falling darkness", "single falling colour", "single falling white",
    "single falling red", "single falling green", "single falling blue",
    "single falling light red", "single falling light green", "single falling light blue",
    "single falling purple", "single falling yellow", "single falling orange",
    "single falling turq", "single falling poison", "single falling fire",
    "single falling transp. white", "single falling sparkle red", "single falling brown",
    "single falling dark grey", "single falling dark green", "single falling dark",
    "colorful mist", "white mist", "red mist", "green mist", "blue mist", "light red mist",
    "light green mist", "light blue mist", "purple mist", "yellow mist", "orange mist",
    "turq mist", "rust mist", "sleep cloud", "poison cloud", "freezing mist", "cloud of death",
    "brown mist", "dark green mist", "dark mist", "flying color ball", "flying white ball",
    "flying red ball", "flying green ball", "flying blue ball", "flying light red ball",
    "flying light green ball", "flying light blue ball", "flying purple ball",
    "flying yellow ball", "flying orange ball", "flying turq ball", "flying fireball",
    "flying nether bolt", "flying white ball", "flying purplish (shorter)", "flying purplish",
    "flying darkblue", "flying dark green", "flying darkness  ", "few flying color balls",
    "few flying white balls", "few flying red balls", "few flying green balls",
    "few flying blue balls", "few flying light red balls", "few flying light green balls",
    "few flying light blue balls", "flying fireball lite", "flying fireball lite",
    "flying fireball lite", "flying fireball lite", "flying fireball lite", "flying frost lite",
    "flying shimmer lite", "flying poison lite", "flying fireball lite", "flying fireball lite",
    "flying fireball lite", "flying darkness lite", "exploding color ball",
    "exploding white ball", "exploding red ball", "exploding green ball", "exploding blue ball",
    "exploding light red ball", "exploding light green ball", "exploding light blue ball",
    "exploding white ball", "exploding white ball", "exploding white ball",
    "exploding white ball", "exploding fireball 1", "exploding nether", "exploding magma",
    "exploding white ball", "exploding white ball", "exploding blood",
    "exploding dark blue ball", "exploding black ball", "exploding color gas",
    "exploding white gas", "exploding red gas", "exploding green gas", "exploding blue gas",
    "exploding light red gas", "exploding light green gas", "exploding light blue gas",
    "exploding purple gas", "exploding yellow gas", "exploding orange gas", "exploding turq gas",
    "exploding fireball 2", "exploding frost gas", "exploding shimmer gas",
    "exploding white fire", "exploding white gas", "exploding grey gas",
    "exploding dark green gas", "exploding black gas", "rising purple", "rising purple lite",
    "small flying smoke", "exploding red dark ball", "falling blue", "fire fly",
    "small flying darkness", "green fly", "dark purple fly", "sparkling white gas",
    "flying twirp", "flying heavy stuff", "blue pillar", "black pillar", "heat smoke (r)",
    "invisible (fly)", "frost (r)", "breath of winter (r)", "vortex o ret", "cloud of death (r)",
    "sleep cloud (r)", "fire cloud (r)", "blood squirt", "light green sparkling gas",
    "white drain", "white epic light", "fire pillar", "earth pillar", "smoke puff",
    "frost pillar", "magenta pillar", "single falling blood", "dark red mist",
    "dark red fallmist", "old falling fires", "hell fire", "exploding poison", "exploding acid",
    "flying acid", "acid rain", "frost rain", "fire wheel", "inner sun", "mass protection",
    "marble warriors", "disintegrate", "a o gold", "a o lead", "tangle vines",
    "power o t sphere", "light o t n star", "earthpower", "Legions of Steel", "magma erptn",
    "farstrike", "desiccation", "decay", "frighten", "seven year fever", "curse", "horror mark",
    "bonds of fire", "prison of fire", "mind burn", "paralyze", "soul slay", "confusion",
    "enslave mind", "dust", "dust smoke", "plague", "plague", "charm", "shatter", "s o m colors",
    "blood veng", "bless", "courage", "lightning", "heavenly horn",
    "exploding grey mist - winds", "disease", "plague breath", "air shield", "magic duel",
    "wrathful skies", "heat smoke", "grip of winter", "soul vortex", "winter ward",
    "light green mist", "raise dead", "opposition", "rigor mortis", "poison ink cloud (r)",
    "antimagic", "astral healing", "flying flare", "theft of reason", "theft of life",
    "thunder strike", "pillar of fire", "banishment", "orb lightning", "small lightning",
    "storm power", "storm cast", "fire storm", "soul drain", "stellar cascades", "astral geyser",
    "infernal prison", "claws of cocytus", "Celestial Chastisement", "blood boil", "slime",
    "leeching darkness (r)", "gaze of death (fly)", "gaze of death", "earth erptn",
    "falling purple", "bane fire fly", "blast of unlife", "vortex of unlife", "steal breath",
    "elemental fortitude", "flaming arrow", "flaming arrow smoke", "sulphur haze (r)",
    "Weapons of Sharpness", "elf shot", "elf shot burst", "Communion Slave", "Communion Master",
    "summon illusion", "call horror", "blink", "web fly", "web", "flying meteor",
    "flying meteor smoke", "exploding meteor", "smoke puff", "damage reversal", "charge body",
    "lesser charge body", "dragonfire (fly)", "dragonfire", "dragonfire smoke",
    "dragonfrost (fly)", "dragonfrost (r)", "dragongas (fly)", "dragongas", "dragongas smoke",
    "petrifygas (fly)", "petrifygas", "hydra cloud (r)", "hydra cloud smoke", "poison cloud (r)",
    "poison cloud smoke", "arrow strike", "smite", "healing light", "slow", "time stop",
    "stellar fires", "lightning (fly)", "liquid flames (fly)", "liquid flames2 (fly)",
    "liquid explosion", "liquid flames", "waterbreath", "tracer arrow (fly)", "tremor",
    "ether pulse (fly)", "ether pulse", "life after death", "dragonfrost, large (r)",
    "bog beast spit 1", "bog beast spit 2", "bog beast spit 3", "smite demon", "solar rays",
    "frost arrow hit", "water strike 1", "water strike 2", "holy pyre", "holy pyre smoke",
    "ravenous swarm", "rhapsody", "gift of the moon", "drain life (beam)", "drain life (blast)",
    "leech (beam)", "banefire torch", "banefire strike", "mind collar", "wailing winds",
    "scorching wind", "smokeless flame", "rainbow cloud (r)", "frost cloud1 (r)",
    "frost cloud2 (r)", "heat cloud1 (r)", "heat cloud2 (r)", "poison cloud1 (r)",
    "poison cloud smoke", "poison cloud2 (r)", "poison cloud smoke", "disease cloud1 (r)",
    "disease cloud2 (r)", "flying giant fireball", "flying smoke", "exploding giant fireball",
    "smoke puff", "fire area", "sulphur cloud1 (r)", "sulphur cloud2 (r)", "rust cloud1 (r)",
    "rust cloud2 (r)", "death cloud1 (r)", "death cloud2 (r)", "sleep cloud1 (r)",
    "sleep cloud2 (r)", "lights cloud1 (r)", "lights cloud2 (r)", "cloud cast",
    "flying blue frost lite", "rising poison puff", "visions of death", "dragonbile (fly)",
    "dragonbile", "dragonbile smoke", "battle fury", "battle fury smoke", "fireball sec",
    "fireball sec smoke", "astral fires", "gooey water", "icy blast", "icy smoke",
    "flying falling fires", "exploding falling fires", "smoke puff", "flying falling frost",
    "exploding falling frost", "flying acid rain", "exploding acid rain", "acid smoke puff",
    "missing tune", "bane fire sec", "banefire sec smoke", "lightning breath", "storm wind",
    "stellar bolts", "infernal fumes", "aurora borealis", "leeching cloud1 (r)",
    "leeching cloud2 (r)", "poison arrow", "flying false fire", "exploding false fire 1",
    "false fire sec", "false fire sec smoke", "nightmare aura", "rain cast", "geas",
    "leeching darkness", "incineration", "life for a life (beam)", "fire cloud",
};

// Both ends are inclusive and v is the kind that flagsof puts in the low byte of the flags. The
// ranges below run from 1 to 411 without gap or overlap, so their order does not affect the
// result. If two ever overlapped, the later one would win; a row left out would get kind 0 and,
// through familyof, zeros for its numbers.
struct rowrange {
    int lo, hi, v;
};

// The kind of every defined row.
constexpr rowrange vfkinds[] = {
    {1, 20, 4}, {21, 40, 5}, {41, 60, 3}, {61, 140, 1}, {141, 142, 3}, {143, 144, 1},
    {145, 145, 6}, {146, 152, 1}, {153, 154, 7}, {155, 155, 3}, {156, 156, 1}, {157, 158, 2},
    {159, 159, 9}, {160, 161, 3}, {162, 162, 2}, {163, 166, 1}, {167, 168, 7}, {169, 169, 1},
    {170, 171, 7}, {172, 172, 5}, {173, 174, 3}, {175, 176, 8}, {177, 179, 1}, {180, 181, 8},
    {182, 183, 1}, {184, 185, 3}, {186, 186, 1}, {187, 189, 3}, {190, 191, 5}, {192, 193, 3},
    {194, 194, 9}, {195, 195, 1}, {196, 196, 9}, {197, 197, 10}, {198, 198, 9}, {199, 199, 1},
    {200, 201, 7}, {202, 202, 10}, {203, 203, 9}, {204, 206, 7}, {207, 207, 9}, {208, 208, 7},
    {209, 209, 1}, {210, 210, 2}, {211, 211, 10}, {212, 212, 9}, {213, 213, 5}, {214, 215, 1},
    {216, 216, 11}, {217, 217, 1}, {218, 218, 3}, {219, 219, 11}, {220, 220, 14}, {221, 222, 1},
    {223, 223, 2}, {224, 224, 12}, {225, 225, 7}, {226, 226, 12}, {227, 227, 3}, {228, 228, 2},
    {229, 229, 1}, {230, 230, 4}, {231, 231, 3}, {232, 232, 9}, {233, 233, 10}, {234, 234, 3},
    {235, 235, 2}, {236, 236, 4}, {237, 237, 3}, {238, 238, 13}, {239, 240, 7}, {241, 241, 11},
    {242, 242, 15}, {243, 243, 16}, {244, 244, 17}, {245, 245, 16}, {246, 246, 11}, {247, 247, 1},
    {248, 248, 19}, {249, 249, 1}, {250, 250, 15}, {251, 254, 18}, {255, 256, 1}, {257, 257, 2},
    {258, 258, 1}, {259, 259, 3}, {260, 260, 9}, {261, 261, 4}, {262, 263, 1}, {264, 264, 2},
    {265, 265, 7}, {266, 266, 4}, {267, 268, 1}, {269, 269, 2}, {270, 270, 3}, {271, 272, 1},
    {273, 274, 15}, {275, 275, 3}, {276, 276, 7}, {277, 277, 12}, {278, 278, 1}, {279, 279, 3},
    {280, 283, 1}, {284, 286, 11}, {287, 287, 1}, {288, 289, 2}, {290, 290, 1}, {291, 291, 2},
    {292, 292, 1}, {293, 294, 2}, {295, 295, 1}, {296, 300, 2}, {301, 301, 20}, {302, 303, 21},
    {304, 304, 2}, {305, 306, 15}, {307, 310, 1}, {311, 312, 2}, {313, 313, 1}, {314, 314, 20},
    {315, 315, 1}, {316, 317, 3}, {318, 318, 2}, {319, 321, 1}, {322, 322, 21}, {323, 323, 15},
    {324, 325, 1}, {326, 326, 2}, {327, 327, 1}, {328, 329, 2}, {330, 330, 16}, {331, 331, 15},
    {332, 336, 1}, {337, 337, 7}, {338, 338, 22}, {339, 339, 9}, {340, 340, 1}, {341, 341, 3},
    {342, 343, 2}, {344, 345, 3}, {346, 351, 2}, {352, 355, 1}, {356, 366, 2}, {367, 367, 3},
    {368, 368, 1}, {369, 369, 3}, {370, 370, 7}, {371, 371, 1}, {372, 373, 2}, {374, 375, 4},
    {376, 377, 2}, {378, 378, 15}, {379, 379, 2}, {380, 380, 1}, {381, 381, 3}, {382, 383, 2},
    {384, 384, 1}, {385, 388, 2}, {389, 389, 1}, {390, 390, 12}, {391, 392, 2}, {393, 393, 1},
    {394, 394, 22}, {395, 395, 15}, {396, 396, 3}, {397, 397, 22}, {398, 399, 2}, {400, 402, 1},
    {403, 405, 2}, {406, 406, 1}, {407, 407, 7}, {408, 408, 2}, {409, 410, 1}, {411, 411, 2}
};

// An inclusive run of rows that share one flag bit; a single row is written with lo equal to hi,
// as in {209, 209}. A row may stand in several lists, since flagsof combines them: row 270 is in
// the lists for bit 10 and bit 12 and gets both.
struct bitrange {
    int lo, hi;
};

// bit 15
constexpr bitrange vfbit15[] = {
    {209, 209}, {280, 280}, {282, 282}, {288, 288}, {293, 293}, {297, 297}, {299, 299}, {308, 308},
    {319, 320}, {325, 325}, {327, 327}, {340, 340}, {346, 346}, {348, 348}, {352, 352}, {354, 354},
    {372, 372}, {374, 374}, {376, 376}, {380, 380}, {383, 383}, {388, 388}, {391, 391}, {403, 403},
};
// bit 12
constexpr bitrange vfbit12[] = {
    {18, 20}, {38, 40}, {57, 57}, {59, 60}, {76, 80}, {96, 96}, {100, 100}, {115, 115},
    {118, 120}, {139, 140}, {143, 144}, {147, 147}, {149, 149}, {154, 155}, {160, 160}, {163, 163},
    {168, 169}, {172, 174}, {177, 178}, {188, 189}, {192, 195}, {198, 200}, {207, 207}, {209, 212},
    {214, 214}, {222, 223}, {227, 227}, {232, 232}, {234, 235}, {257, 257}, {259, 260}, {263, 263},
    {265, 265}, {268, 268}, {270, 270}, {278, 279}, {281, 281}, {283, 283}, {289, 289}, {292, 301},
    {304, 304}, {309, 309}, {312, 312}, {314, 314}, {316, 316}, {319, 321}, {329, 329}, {338, 338},
    {344, 351}, {353, 353}, {355, 355}, {361, 362}, {369, 373}, {377, 377}, {384, 384}, {389, 389},
    {392, 392}, {394, 394}, {396, 396}, {398, 399}, {404, 404}, {407, 408},
};
// bit 10
constexpr bitrange vfbit10[] = {
    {1, 1}, {14, 15}, {17, 17}, {21, 21}, {36, 36}, {41, 41}, {61, 61}, {81, 81},
    {101, 101}, {121, 121}, {150, 150}, {159, 159}, {164, 164}, {187, 188}, {190, 191}, {193, 193},
    {195, 195}, {201, 203}, {207, 207}, {213, 213}, {215, 215}, {225, 226}, {230, 231}, {233, 233},
    {247, 247}, {266, 266}, {270, 270}, {275, 275}, {304, 304}, {312, 312}, {317, 317}, {341, 341},
    {370, 370}, {374, 374}, {390, 390}, {406, 407},
};
// bit 11
constexpr bitrange vfbit11[] = {
    {163, 163}, {165, 166}, {169, 169}, {229, 229}, {249, 249},
};
// bit 9
constexpr bitrange vfbit9[] = {
    {248, 248}, {257, 257}, {279, 279}, {369, 369}, {379, 379}, {396, 397},
};
// bit 16
constexpr bitrange vfbit16[] = {
    {56, 56}, {228, 228}, {338, 338}, {342, 343}, {357, 357}, {363, 364}, {367, 367}, {394, 394},
};
// bit 17
constexpr bitrange vfbit17[] = {
    {53, 53}, {160, 162}, {234, 234}, {269, 269}, {291, 291}, {297, 300}, {318, 318}, {341, 341},
    {344, 346}, {348, 348}, {359, 362}, {398, 399},
};
// bit 18
constexpr bitrange vfbit18[] = {
    {347, 347}, {349, 351}, {358, 358}, {365, 366},
};
// bit 13
constexpr bitrange vfbit13[] = {
    {179, 180},
};
// bit 14
constexpr bitrange vfbit14[] = {
    {14, 14}, {41, 41}, {46, 56}, {58, 58}, {141, 142}, {216, 216}, {261, 261}, {275, 275},
    {284, 284}, {291, 291}, {317, 318}, {359, 360},
};

// Taking the array by reference keeps its length, so lists of different sizes share this one
// function without a separate count. It is a plain linear scan that needs no sorting, and its cost
// falls on the compiler because the table is built in a constant expression.
template <size_t N>
constexpr bool inranges(const bitrange (&rs)[N], int row)
{
    for (const bitrange &r : rs)
        if (r.lo <= row && row <= r.hi)
            return true;
    return false;
}

// The word is matched as a substring, so a stem serves several spellings: "purpl" covers both
// "purple" and "purplish", and "colo" covers "colours" and "color". The entries with -1 are copied
// into the row unchanged, so code that reads a row's colour must be ready for negative components.
struct colourword {
    const char *word;
    float r, g, b;
};

// The first word found in a row's name gives its colour; longer words come
// before the words they contain.
constexpr colourword colourwords[] = {
    {"colo", -1, -1, -1},         {"rainbow", -1, -1, -1},     {"light red", 1, 0.5f, 0.5f},
    {"light green", 0.5f, 1, 0.5f}, {"light blue", 0.5f, 0.7f, 1}, {"lightblue", 0.5f, 0.7f, 1},
    {"dark green", 0.1f, 0.4f, 0.1f}, {"dark red", 0.5f, 0.05f, 0.05f}, {"dark blue", 0.1f, 0.1f, 0.6f},
    {"darkblue", 0.1f, 0.1f, 0.6f}, {"dark purple", 0.4f, 0.1f, 0.4f}, {"dark grey", 0.25f, 0.25f, 0.25f},
    {"red dark", 0.6f, 0.1f, 0.1f}, {"blood", 0.7f, 0, 0},       {"white", 1, 1, 1},
    {"red", 1, 0.2f, 0.2f},       {"green", 0.2f, 1, 0.2f},    {"blue", 0.3f, 0.3f, 1},
    {"purpl", 0.8f, 0.2f, 0.8f},  {"magenta", 0.9f, 0.2f, 0.9f}, {"yellow", 1, 1, 0.2f},
    {"orange", 1, 0.6f, 0.1f},    {"turq", 0.2f, 0.9f, 0.9f},  {"poison", 0.4f, 0.9f, 0.2f},
    {"acid", 0.6f, 1, 0.1f},      {"frost", 0.7f, 0.85f, 1},   {"icy", 0.7f, 0.85f, 1},
    {"winter", 0.7f, 0.85f, 1},   {"freez", 0.7f, 0.85f, 1},   {"cocytus", 0.6f, 0.8f, 1},
    {"fire", 1, 0.5f, 0.2f},      {"flame", 1, 0.5f, 0.2f},    {"magma", 1, 0.4f, 0.1f},
    {"heat", 1, 0.4f, 0.1f},      {"sun", 1, 0.9f, 0.5f},      {"sulphur", 1, 0.9f, 0.3f},
    {"flare", 1, 0.7f, 0.3f},     {"meteor", 1, 0.5f, 0.2f},   {"burn", 1, 0.4f, 0.1f},
    {"pyre", 1, 0.7f, 0.3f},      {"lightning", 0.6f, 0.6f, 1}, {"storm", 0.6f, 0.6f, 1},
    {"thunder", 0.6f, 0.6f, 1},   {"ether", 0.6f, 0.6f, 1},    {"stellar", 0.8f, 0.8f, 1},
    {"astral", 0.8f, 0.6f, 1},    {"star", 0.9f, 0.9f, 1},     {"gold", 1, 0.85f, 0.3f},
    {"lead", 0.4f, 0.4f, 0.45f},  {"rust", 0.6f, 0.35f, 0.2f}, {"brown", 0.5f, 0.35f, 0.2f},
    {"earth", 0.5f, 0.35f, 0.2f}, {"dust", 0.6f, 0.5f, 0.4f},  {"grey", 0.5f, 0.5f, 0.5f},
    {"smoke", 0.4f, 0.4f, 0.4f},  {"sleep", 0.6f, 0.6f, 1},    {"nether", 0.3f, 0.1f, 0.3f},
    {"death", 0.2f, 0.2f, 0.15f}, {"unlife", 0.2f, 0.25f, 0.2f}, {"dark", 0.15f, 0.1f, 0.15f},
    {"black", 0.1f, 0.1f, 0.1f},  {"shimmer", 0.9f, 0.9f, 1},  {"sparkl", 0.9f, 1, 0.9f},
    {"holy", 1, 1, 0.7f},         {"heal", 0.7f, 1, 0.7f},     {"bless", 1, 1, 0.7f},
    {"plague", 0.5f, 0.6f, 0.2f}, {"disease", 0.5f, 0.6f, 0.2f}, {"slime", 0.4f, 0.7f, 0.2f},
    {"vine", 0.3f, 0.7f, 0.2f},   {"water", 0.4f, 0.6f, 1},    {"ink", 0.1f, 0.1f, 0.2f},
    {"web", 0.9f, 0.9f, 0.9f},
};

// The match is case-sensitive and ignores word boundaries, so "fly" is found in "flying" as well
// as in "(fly)". A new effect name or search word has to be checked for such accidental matches.
constexpr bool has(std::string_view s, std::string_view w) { return s.find(w) != std::string_view::npos; }

// interval, count, size, spread, gravity, fade, alpha of one family.
struct family {
    // The order of these members matters, because familyof fills them by position in brace lists.
    // All seven are floats, so two swapped values would compile without complaint.
    float interval, count, size, spread, gravity, fade, alpha;
};

// Chooses the starting numbers for a row from its kind; the name matters for kind 1 alone, which
// covers looks as different as flying balls and explosions. Falling kinds 4, 5 and 6 have positive
// gravity, while mists, clouds and pillars (3, 2 and 7) have negative gravity. The alpha returned
// here is not final, since buildvfx lowers it for rows that fade in.
constexpr family familyof(int kind, std::string_view name)
{
    switch (kind) {
    case 1:
        // The tests for kind 1 run from specific to general, and the first hit returns. "few
        // flying" and "lite" must be tried before "fly", because those names usually contain "fly"
        // too: "flying fireball lite" gets interval 0.01 and size 0.1 here, but would get 0.005
        // and 0.15 if the "fly" test came first.
        if (has(name, "exploding"))
            return {9999, 40, 0.15f, 1.0f, 0.2f, 1.0f, 1};
        if (has(name, "few flying"))
            return {0.02f, 1, 0.12f, 0.2f, 0.1f, 1.5f, 1};
        if (has(name, "lite"))
            return {0.01f, 1, 0.1f, 0.25f, 0.1f, 2.0f, 1};
        // "beam" is needed beside "fly" for rows such as 332, "drain life (beam)", which has no
        // "fly" in its name but shares these numbers. Row 333, "drain life (blast)", matches none
        // of the words and falls through to the 9999 and 20 below.
        if (has(name, "fly") || has(name, "beam"))
            return {0.005f, 1, 0.15f, 0.3f, 0.125f, 1.5f, 1};
        return {9999, 20, 0.12f, 0.6f, 0.1f, 1.0f, 1};
    case 2: return {9999, 20, 0.3f, 0.1f, -0.05f, 0.3f, 0.5f};
    case 3: return {9999, 40, 0.15f, 0.2f, -0.1f, 0.5f, 0.7f};
    case 4: return {9999, 15, 0.1f, 0.1f, 0.35f, 0.5f, 1};
    case 5: return {9999, 1, 0.1f, 0.1f, 0.35f, 0.5f, 1};
    case 6: return {9999, 10, 0.1f, 0.1f, 0.2f, 0.5f, 1};
    case 7: return {9999, 30, 0.15f, 0.1f, -0.2f, 0.6f, 1};
    case 8: return {9999, 20, 0.05f, 2.0f, 0, 1.5f, 0.8f};
    case 9: return {9999, 25, 0.2f, 0.5f, 0.5f, 0.5f, 1};
    case 10: return {9999, 25, 0.15f, 0.4f, 0.4f, 0.6f, 1};
    // These kinds share one set of numbers, with a count of 1 and no spread or gravity, but they
    // stay distinct in the row's flags. "lightning" keeps kind 11 (0xb) and "orb lightning" kind
    // 17 (0x11), so code reading the low byte can still tell them apart.
    case 11: case 15: case 16: case 17: case 18: case 21:
        return {9999, 1, 0.15f, 0, 0, 3, 1};
    case 12: return {9999, 30, 0.15f, 0.3f, 0, 0.6f, 1};
    case 13: return {9999, 20, 0.1f, 0.5f, 0, 1, 1};
    case 14: return {9999, 25, 0.15f, 0.2f, 0, 0.5f, 1};
    case 19: return {9999, 25, 0.1f, 1.3f, 0.15f, 0.5f, 0.05f};
    case 20: return {9999, 20, 0.1f, 1, 0, 1, 1};
    case 22: return {9999, 25, 0.2f, 0.6f, 0, 0.2f, 0.01f};
    // Reached by a kind without a case, which includes the 0 of a row that no range in vfkinds
    // covers. Such a row compiles and keeps its name, but its numbers are zero, so a new effect
    // needs a kind range as well as a name.
    default: return {0, 0, 0, 0, 0, 0, 0};
    }
}

// Rebuilds a row's flag word from the lists above: the kind in the low byte, the single bits from
// 9 upwards. Row 338 is kind 22 (0x16) and stands in the lists for bit 12 (0x1000) and bit 16
// (0x10000), which together give 0x11016, the value its example row must carry.
constexpr uint32_t flagsof(int row)
{
    uint32_t f = 0;
    // The kind is assigned rather than combined, so this loop has to come before the bits below;
    // run later, it would wipe them out. The scan does not stop at the first hit, which is
    // harmless while the ranges stay disjoint.
    for (const rowrange &r : vfkinds)
        if (r.lo <= row && row <= r.hi)
            f = (uint32_t)r.v;
    if (inranges(vfbit9, row)) f |= vff_fadein50;
    if (inranges(vfbit10, row)) f |= vff_flicker;
    if (inranges(vfbit11, row)) f |= vff_drag;
    if (inranges(vfbit12, row)) f |= vff_dark;
    if (inranges(vfbit13, row)) f |= vff_bit13;
    if (inranges(vfbit14, row)) f |= vff_bit14;
    if (inranges(vfbit15, row)) f |= vff_chain;
    if (inranges(vfbit16, row)) f |= vff_fadein15;
    if (inranges(vfbit17, row)) f |= vff_fadein30;
    if (inranges(vfbit18, row)) f |= vff_fadein22;
    return f;
}

// The rows whose numbers the game relies on, as they must be.
constexpr vfxrow tellingrows[] = {
    {"falling colours", 0x404, 9999, 15, 0.1f, 0.1f, 0.35f, 0.5f, -1, -1, -1, 1, 0},
    {"colorful mist", 0x4403, 9999, 50, 0.1f, 0.25f, -0.1f, 0.5f, -1, -1, -1, 1, 0},
    {"flying fireball", 0x1, 0.005f, 1, 0.15f, 0.3f, 0.125f, 1.5f, 1, 0.5f, 0.2f, 1, 0},
    {"invisible (fly)", 0x1, 1, 1, 0, 0, 0, 5, 0, 0, 0, 0.01f, 0},
    {"lightning", 0xb, 9999, 1, 0.15f, 0, 0, 3, 0.5f, 0.5f, 1, 1, 0},
    {"orb lightning", 0x11, 9999, 1, 0.15f, 0, 0, 3, 0.7f, 0.5f, 1, 1, 0},
    {"fire storm", 0x213, 9999, 25, 0.1f, 1.3f, 0.15f, 0.5f, 1, 0.5f, 0.2f, 0.05f, 0},
    {"earth erptn", 0x1009, 9999, 25, 0.2f, 0.5f, 0.5f, 0.5f, 0.5f, 0.4f, 0.3f, 1, 0},
    {"flaming arrow", 0x1, 0.01f, 1, 0.1f, 1, -0.5f, 4, 1, 0.5f, 0, 0.5f, 0},
    {"flaming arrow smoke", 0x1001, 0.01f, 1, 0.1f, 0.5f, -0.5f, 2, 0.2f, 0.2f, 0.2f, 0.5f, 0},
    {"flying meteor", 0x8001, 0.001f, 1, 0.25f, 0.5f, 0.1f, 1, 1, 0.5f, 0.2f, 1, 0},
    {"tracer arrow (fly)", 0x1, 0.001f, 1, 0.1f, 0.2f, 0, 1, 0.8f, 0.8f, 0.8f, 0.2f, 0},
    {"wailing winds", 0x11016, 9999, 25, 0.2f, 0.6f, 0, 0.2f, 0.8f, 0.8f, 0.8f, 0.01f, 0},
    {"poison arrow", 0x1, 0.01f, 1, 0.1f, 1, -0.5f, 20, 0.3f, 1, 0.3f, 0.5f, 0},
};
// Row numbers for the examples above, paired by position: the first number belongs to the first
// row, and so on. Adding an example means adding an entry at the same place in both arrays.
constexpr int tellingnrs[] = {1, 41, 73, 156, 219, 244, 248, 260, 267, 268, 280, 313, 338, 400};
// The loops below take their length from the number list and use the same index for the rows, so
// unequal lengths would either read past the rows or silently leave some of them unused.
static_assert(std::size(tellingrows) == std::size(tellingnrs));

// Compares the characters; a plain == on two pointers would compare addresses, and equal string
// literals need not share one.
constexpr bool sameText(const char *a, const char *b) { return std::string_view(a) == std::string_view(b); }

// Fills the table in three passes: blank rows, then generated rows, then the examples. Row 73,
// "flying fireball", shows the middle pass: it lies in range 61 to 140, so it is kind 1 with no
// other bits, "fly" selects interval 0.005, count 1 and size 0.15, and "fire" gives the colour 1,
// 0.5, 0.2. Its example row holds the same values.
constexpr std::array<vfxrow, MAXVFX> buildvfx()
{
    std::array<vfxrow, MAXVFX> t{};
    // Gives unused rows an empty string instead of a null name, so a reader can treat the name of
    // any row up to MAXVFX as text.
    for (vfxrow &r : t)
        r = vfxrow{"", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    t[0].name = vfxnames[0];
    // Starts at 1 so that row 0, "none", keeps its name but zeros for flags, numbers, colour and
    // alpha. Rows from VFXDEFINED on are not touched here and stay blank.
    for (int i = 1; i < VFXDEFINED; i++) {
        vfxrow &r = t[i];
        const std::string_view name = vfxnames[i];
        r.name = vfxnames[i];
        r.flags = flagsof(i);
        // The mask strips the single bits so that the kind alone reaches the switch: row 1 has
        // flags 0x404, and 0x404 & 0xff is 4. Without it, a row with any such bit set would match
        // no case and get zeros.
        const family f = familyof((int)(r.flags & 0xff), name);
        r.interval = f.interval;
        r.count = f.count;
        r.size = f.size;
        r.spread = f.spread;
        r.gravity = f.gravity;
        r.fade = f.fade;
        // A row that fades in starts nearly clear, or it would never be seen
        // fading in.
        const uint32_t fadeins = vff_fadein50 | vff_fadein15 | vff_fadein30 | vff_fadein22;
        // Any one of the four fade-in bits is enough. Row 53, "rust mist", is kind 3 with a family
        // alpha of 0.7, but it is in the list for bit 17 and so starts at 0.01.
        r.alpha = (r.flags & fadeins) ? 0.01f : f.alpha;
        // White is the fallback for names without a colour word, such as "curse".
        r.r = r.g = r.b = 1;
        // The order of the word table decides, not the position in the name: "smokeless flame"
        // takes its colour from "flame", which is listed before "smoke". The break keeps that
        // first hit; without it "falling light red" would match "light red" and then be
        // overwritten by plain "red", going from 1, 0.5, 0.5 to 1, 0.2, 0.2.
        for (const colourword &c : colourwords) {
            if (has(name, c.word)) {
                r.r = c.r;
                r.g = c.g;
                r.b = c.b;
                break;
            }
        }
    }
    // Must follow the loop above, which would otherwise overwrite the examples. Whole rows are
    // replaced, name and flags included. This matters where the general rules give something else:
    // row 267, "flaming arrow", has none of the words that familyof looks for and would get
    // interval 9999 and count 20, while its example sets 0.01 and 1.
    for (size_t k = 0; k < std::size(tellingnrs); k++)
        t[tellingnrs[k]] = tellingrows[k];
    return t;
}

// Compares each example's flags with what flagsof derives for its row number, and its name with
// the name list. A shifted name, a mistyped range or an example paired with the wrong number is
// caught this way. The numeric columns are not compared, because the examples are allowed to
// differ from their family there.
constexpr bool tellingrowsagree()
{
    for (size_t k = 0; k < std::size(tellingnrs); k++) {
        if (flagsof(tellingnrs[k]) != tellingrows[k].flags)
            return false;
        if (!sameText(vfxnames[tellingnrs[k]], tellingrows[k].name))
            return false;
    }
    return true;
}
static_assert(tellingrowsagree(), "the example rows' flags and names match the row lists");

}  // namespace

// Being constexpr, the table is complete before any code runs, so initialisers of other static
// objects can read it without depending on start-up order. An error met while building it, such as
// an index beyond the array, shows up as a failed build.
constexpr std::array<vfxrow, MAXVFX> vfx = buildvfx();

// Returns the interval in the table's own unit, for example 0.005 for row 73. A number outside the
// table gives 0, and so do row 0 and the blank rows, so a caller cannot tell these cases apart
// from the result.
float vfxinterval(int vf)
{
    // The check must come before the access, because the array's [] does no range checking of its
    // own and a negative number would convert to a huge index.
    if (vf < 0 || vf >= MAXVFX)
        return 0;
    return vfx[vf].interval;
}
