/*
 * Builds the table of blessings and answers what a nation's chosen ones give its units. A nation
 * leads through blessleader to a design in dominion, whose list names rows of bless; each row
 * holds two flag words and a list of keyed effects. Flag words and the set of given keys can come
 * from a per-nation record, which is used only while the leader, list, prison state and tablecount
 * it was gathered from still match. After rows are changed countbless must run, or nbrbless and
 * those records no longer follow the table.
 */
#include "world/nations/bless.h"

#include <algorithm>
#include <cstring>

#include "runtime/platform.h"
#include "runtime/exit.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/nations/teams.h"
#include "world/units/unit.h"
#include "world/units/unitpred.h"

std::array<blessrec, MAXBLESSTYPES> bless;
int nbrbless = 0;

namespace {

// One compiled-in row. Places not written out are zero, so a key of 0 ends fx and a level of 0
// ends domreq. The numbers 0, 1, 5, 1 ask one point of path 0 and one of path 5; a path1 of -1
// means no second path.
struct builtinbless {
    const char *name;
    int16_t path0, cost0, path1, cost1;
    uint64_t word1, word2;
    int64_t fx[BLESSFX][2];
    int8_t domreq[BLESSDOMREQS][2];
};

// The game's blessings in their fixed order; a design names them by number.
// Paths: 0 Fire, 1 Air, 2 Water, 3 Earth, 4 Astral, 5 Death, 6 Nature,
// 7 Glamour, 8 Blood. Requirements: 2 Cold, 3 Death, 4 Misfortune, 10 Luck,
// 11 Magic.
constexpr builtinbless builtin[] = {
    {"Increased Morale", 0, 0, -1, 0, 0x0ull, 0x0ull, {{308, 1}}, {}},
    {"Superior Morale", 0, 1, -1, 0, 0x0ull, 0x0ull, {{308, 1}, {551, 1}}, {}},
    {"Wasteland Survival", 0, 1, 5, 1, 0x0ull, 0x0ull, {{550, 1}, {423, 1}}, {}},
    {"Fire Resistance", 0, 2, -1, 0, 0x0ull, 0x0ull, {{198, 5}, {551, 1}}, {}},
    {"Attack Skill", 0, 2, -1, 0, 0x0ull, 0x0ull, {{1057, 1}, {551, 1}}, {}},
    {"Inspirational Presence", 0, 3, -1, 0, 0x0ull, 0x0ull, {{550, 1}, {368, 1}, {160, 50}, {551, 1}}, {}},
    {"Righteous Wrath", 0, 4, -1, 0, 0x0ull, 0x0ull, {{1030, 3}}, {}},
    {"Death Explosion", 0, 5, -1, 0, 0x0ull, 0x0ull, {{297, 6}}, {}},
    {"Heat Aura", 0, 5, -1, 0, 0x0ull, 0x0ull, {{316, 3}, {198, 10}}, {}},
    {"Fire Shield", 0, 6, -1, 0, 0x0ull, 0x0ull, {{652, 7}}, {}},
    {"Flaming Weapons", 0, 7, -1, 0, 0x0ull, 0x0ull, {{545, 8}}, {}},
    {"Unbearable Splendour", 0, 8, 4, 4, 0x0ull, 0x0ull, {{244, 1}}, {}},
    {"Precision", 1, 1, -1, 0, 0x0ull, 0x0ull, {{181, 1}, {551, 1}}, {}},
    {"Shock Resistance", 1, 2, -1, 0, 0x0ull, 0x0ull, {{199, 5}, {551, 1}}, {}},
    {"Farshot", 1, 2, -1, 0, 0x0ull, 0x0ull, {{548, 30}, {551, 1}}, {}},
    {"Swiftness", 1, 4, -1, 0, 0x0ull, 0x0ull, {{595, 30}, {551, 1}, {377, 1}}, {}},
    {"Storm Flight", 1, 4, -1, 0, 0x0ull, 0x0ull, {{175, 1}}, {}},
    {"Wind Walker", 1, 5, -1, 0, 0x0ull, 0x0ull, {{550, 1}, {426, 6}}, {}},
    {"Weightlessness", 1, 5, 3, 1, 0x10000000000000ull, 0x0ull, {{1027, 50}}, {}},
    {"Air Shield", 1, 6, -1, 0, 0x0ull, 0x0ull, {{208, 80}}, {}},
    {"Thunder Weapons", 1, 7, -1, 0, 0x0ull, 0x0ull, {{546, 1}}, {}},
    {"Charged Bodies", 1, 8, -1, 0, 0x0ull, 0x0ull, {{547, 1}, {199, 5}}, {}},
    {"Flight", 1, 9, -1, 0, 0x20000ull, 0x0ull, {}, {}},
    {"Winter's Gift", 2, 1, -1, 0, 0x0ull, 0x0ull, {{550, 1}, {576, 1}}, {{2, 1}}},
    {"Swamp Survival", 2, 1, 6, 1, 0x0ull, 0x0ull, {{550, 1}, {424, 1}}, {}},
    {"Cold Resistance", 2, 2, -1, 0, 0x0ull, 0x0ull, {{201, 5}, {551, 1}}, {}},
    {"Swimming", 2, 2, -1, 0, 0x0ull, 0x0ull, {{550, 1}, {571, 1}}, {}},
    {"Defence Skill", 2, 2, -1, 0, 0x0ull, 0x0ull, {{377, 1}, {551, 1}}, {}},
    {"Chill Aura", 2, 5, -1, 0, 0x0ull, 0x0ull, {{220, 3}, {201, 10}}, {}},
    {"Slowing Weapons", 2, 5, -1, 0, 0x0ull, 0x0ull, {{1035, 5}}, {}},
    {"Vitriol Weapons", 2, 6, 0, 2, 0x0ull, 0x0ull, {{1034, 7}}, {}},
    {"Water Breathing", 2, 6, -1, 0, 0x0ull, 0x0ull, {{550, 1}, {110, 1}}, {}},
    {"Frost Mist Weapons", 2, 7, -1, 0, 0x0ull, 0x0ull, {{1028, 1}}, {{2, 1}}},
    {"Quickness", 2, 9, -1, 0, 0x40000ull, 0x0ull, {}, {{11, 1}}},
    {"Mountain Survival", 3, 1, -1, 0, 0x0ull, 0x0ull, {{550, 1}, {421, 1}}, {}},
    {"Reinvigoration", 3, 2, -1, 0, 0x0ull, 0x0ull, {{117, 1}, {551, 1}}, {}},
    {"Reconstruction", 3, 5, -1, 0, 0x0ull, 0x0ull, {{1069, 5}}, {}},
    {"Strength of the Earth", 3, 2, -1, 0, 0x0ull, 0x0ull, {{1058, 1}, {551, 1}}, {}},
    {"Unbreakable", 3, 4, -1, 0, 0x0ull, 0x0ull, {{406, 3}}, {}},
    {"Resilience of the Earth", 3, 6, -1, 0, 0x0ull, 0x0ull, {{198, 10}, {199, 10}}, {}},
    {"Larger", 3, 4, 6, 3, 0x80000000ull, 0x0ull, {{550, 1}}, {}},
    {"Hard Skin", 3, 6, -1, 0, 0x400000000000ull, 0x0ull, {}, {}},
    {"Fortitude", 3, 7, -1, 0, 0x7000000000ull, 0x0ull, {}, {}},
    {"Arcane Command", 4, 1, -1, 0, 0x0ull, 0x0ull, {{550, 1}, {158, 25}, {551, 1}}, {}},
    {"Magic Resistance", 4, 2, -1, 0, 0x0ull, 0x0ull, {{161, 1}, {551, 1}}, {}},
    {"Spirit Sight", 4, 3, 5, 1, 0x0ull, 0x0ull, {{550, 1}, {607, 1}}, {}},
    {"Solar Weapons", 4, 3, 0, 1, 0x0ull, 0x0ull, {{543, 4}}, {}},
    {"Far Caster", 4, 4, -1, 0, 0x0ull, 0x0ull, {{556, 50}}, {}},
    {"Arcane Finesse", 4, 4, -1, 0, 0x0ull, 0x0ull, {{162, 1}}, {}},
    {"Magic Weapons", 4, 5, -1, 0, 0x0ull, 0x0ull, {{542, 1}}, {}},
    {"Twist Fate", 4, 6, -1, 0, 0x0ull, 0x0ull, {{541, 1}}, {}},
    {"Fateweaving", 4, 7, -1, 0, 0x0ull, 0x0ull, {{601, 5}}, {{4, 1}}},
    {"Etherealness", 4, 8, -1, 0, 0x8000000ull, 0x0ull, {}, {{11, 2}}},
    {"Undying", 5, 1, -1, 0, 0x0ull, 0x0ull, {{415, 2}, {551, 1}}, {}},
    {"Undead Command", 5, 1, -1, 0, 0x0ull, 0x0ull, {{550, 1}, {159, 50}, {551, 1}}, {}},
    {"Half Dead", 5, 2, -1, 0, 0x0ull, 0x0ull, {{550, 1}, {537, 1}, {513, 80}}, {{3, 2}}},
    {"Mending Bones", 5, 3, -1, 0, 0x0ull, 0x0ull, {{550, 1}, {569, 1}}, {}},
    {"Withering Weapons", 5, 4, -1, 0, 0x0ull, 0x0ull, {{539, 3}}, {}},
    {"Stygian Flesh", 5, 5, -1, 0, 0x0ull, 0x0ull, {{382, 10}}, {}},
    {"Reforming Flesh", 5, 6, -1, 0, 0x0ull, 0x0ull, {{1068, 10}}, {}},
    {"Reanimators", 5, 7, -1, 0, 0x0ull, 0x0ull, {{514, 50}, {159, 5}}, {}},
    {"Death Weapons", 5, 8, -1, 0, 0x0ull, 0x0ull, {{540, 2}}, {}},
    {"Fear", 5, 8, -1, 0, 0x0ull, 0x0ull, {{183, 5}}, {}},
    {"Resilient", 6, 1, -1, 0, 0x0ull, 0x0ull, {{305, 1}, {551, 1}}, {}},
    {"Low Light Vision", 6, 1, -1, 0, 0x0ull, 0x0ull, {{281, 50}}, {}},
    {"Poison Resistance", 6, 2, -1, 0, 0x0ull, 0x0ull, {{200, 5}, {551, 1}}, {}},
    {"Forest Survival", 6, 2, -1, 0, 0x0ull, 0x0ull, {{550, 1}, {422, 1}}, {}},
    {"Unaging", 6, 3, -1, 0, 0x0ull, 0x0ull, {{550, 1}, {479, 75}}, {{11, 1}}},
    {"Poison Weapons", 6, 4, -1, 0, 0x0ull, 0x0ull, {{538, 5}}, {{3, 1}}},
    {"Recuperation", 6, 5, -1, 0, 0x0ull, 0x0ull, {{550, 1}, {568, 1}}, {}},
    {"Berserker", 6, 5, -1, 0, 0x0ull, 0x0ull, {{550, 1}, {190, 2}}, {}},
    {"Barkskin", 6, 6, -1, 0, 0x10ull, 0x0ull, {}, {}},
    {"Regeneration", 6, 7, -1, 0, 0x0ull, 0x0ull, {{1065, 10}}, {}},
    {"Undreaming", 7, 1, -1, 0, 0x0ull, 0x0ull, {{550, 1}, {1088, 4}}, {}},
    {"Quiet Stride", 7, 2, -1, 0, 0x0ull, 0x0ull, {{550, 1}, {390, 20}}, {}},
    {"True Sight", 7, 3, -1, 0, 0x0ull, 0x0ull, {{550, 1}, {1011, 1}}, {}},
    {"Blur", 7, 3, -1, 0, 0x0ull, 0x40000000000ull, {}, {}},
    {"Obfuscate", 7, 6, -1, 0, 0x0ull, 0x0ull, {{550, 1}, {108, 40}}, {}},
    {"Awe", 7, 6, 0, 2, 0x0ull, 0x0ull, {{105, 3}}, {}},
    {"Displacement", 7, 7, -1, 0, 0x0ull, 0x80000000000ull, {}, {}},
    {"Dread", 7, 7, -1, 0, 0x0ull, 0x0ull, {{1089, 5}}, {}},
    {"Luck", 7, 8, -1, 0, 0x2ull, 0x0ull, {}, {{10, 2}}},
    {"Strong Vitae", 8, 1, -1, 0, 0x0ull, 0x0ull, {{305, 1}, {551, 1}}, {}},
    {"Strength of the Flesh", 8, 2, -1, 0, 0x0ull, 0x0ull, {{1058, 1}, {551, 1}}, {}},
    {"Strong Blood", 8, 3, -1, 0, 0x0ull, 0x0ull, {{550, 1}, {200, 5}, {513, 80}}, {}},
    {"Enchanted Blood", 8, 4, -1, 0, 0x0ull, 0x0ull, {{1037, 1}}, {}},
    {"Blood Surge", 8, 4, -1, 0, 0x0ull, 0x0ull, {{554, 3}}, {}},
    {"Blood Bond", 8, 5, -1, 0, 0x0ull, 0x0ull, {{555, 5}}, {}},
    {"Unholy Weapons", 8, 6, -1, 0, 0x0ull, 0x0ull, {{544, 15}}, {}},
    {"Blood Vengeance", 8, 7, -1, 0, 0x0ull, 0x0ull, {{414, 1}}, {}},
    {"Vampiric Weapons", 8, 8, 5, 4, 0x0ull, 0x0ull, {{1032, 3}}, {}},
    {"Awareness", 1, 3, -1, 0, 0x0ull, 0x0ull, {{573, 2}}, {}},
    {"Heroism", 7, 1, -1, 0, 0x0ull, 0x0ull, {{551, 1}, {550, 1}, {1137, 50}}, {}},
};
constexpr int builtincount = static_cast<int>(sizeof builtin / sizeof builtin[0]);
// Designs name blessings by row number, so a row put in or taken out would shift the later ones.
// This catches a changed length, but not two rows that swapped places.
static_assert(builtincount == 93);

// Counts the times the bless table was reset or counted: a record kept
// during a battle was gathered from the table of its count.
uint32_t tablecount = 0;

// The comma expression runs the calls in order at program start: the rows and their end marker
// must exist before countbless can look for the marker.
const bool bless_ready = (resetblesses(), countbless(), true);

// Blessings that need more than four points of their first path count only
// while the pretender walks the world: awake at the start, and not dormant,
// imprisoned or dead since (the host marks a dead god's design -1).
bool incarnateonly(const blessrec &b)
{
    // Only the first path's cost is looked at: Righteous Wrath at 4 counts in any state, Heat Aura
    // at 5 does not.
    return b.cost0 > 4;
}

// Gives the level that gpbb and gpbfx compare with 3. Prison state 0 gives 3 and lets every row
// count; any other state, -1 included, gives 2 and drops the rows picked by incarnateonly. lead
// must be a valid index.
int blessawake(int lead)
{
    return dominion[lead].prison == 0 ? 3 : 2;
}

// BLESSSACREDKEY is a marker inside the effect list: what stands behind it also reaches sacred
// units that are not blessed. A marker with a value below 1 does not count here.
bool reachesunblessed(const blessrec &b)
{
    for (int i = 0; i < BLESSFX && b.fx[i][0] > 0; i++)
        if (b.fx[i][0] == BLESSSACREDKEY && b.fx[i][1] >= 1) return true;
    return false;
}

}  // namespace

// Restores the built-in rows and the end marker. nbrbless is left as it was, so countbless has to
// follow, as it does at program start.
void resetblesses()
{
    // Moving the count makes records gathered from the old rows stale, because keptfits compares
    // it.
    tablecount++;
    // The whole table is cleared, not only the built-in part, so rows added behind it go too.
    for (auto &b : bless) b = blessrec{};
    for (int i = 0; i < builtincount; i++) {
        const builtinbless &s = builtin[i];
        blessrec &b = bless[i];
        mystrcpy(b.name, s.name, sizeof b.name);
        b.path0 = s.path0;
        b.cost0 = s.cost0;
        b.path1 = s.path1;
        b.cost1 = s.cost1;
        b.word1 = s.word1;
        b.word2 = s.word2;
        for (int k = 0; k < BLESSFX; k++) {
            b.fx[k][0] = s.fx[k][0];
            b.fx[k][1] = s.fx[k][1];
        }
        // Unused requirement places must read as the end of the list, not
        // as "Turmoil 0".
        bool ended = false;
        for (int k = 0; k < BLESSDOMREQS; k++) {
            // Once a level of 0 is met, ended stays set and each later place gets -1 and 0. The
            // {3, 2} of Half Dead is copied as it is, and any place behind it becomes {-1, 0}.
            ended = ended || s.domreq[k][1] == 0;
            b.domreq[k][0] = ended ? -1 : s.domreq[k][0];
            b.domreq[k][1] = ended ? 0 : s.domreq[k][1];
        }
    }
    // The marker lands in row 93, just behind the built-in rows 0 to 92, so a count right after a
    // reset gives 93.
    bless[builtincount].path0 = BLESSEND;
    mystrcpy(bless[builtincount].name, "end", sizeof bless[builtincount].name);
}

// Moves tablecount even if the number of rows is unchanged, so calling it after an edit in place
// also retires the records gathered before. Without a marker the whole table counts as used.
int countbless()
{
    tablecount++;
    int n = 0;
    while (n < MAXBLESSTYPES && bless[n].path0 != BLESSEND) n++;
    nbrbless = n;
    return n;
}

int findbless(const char *name)
{
    if (!name) return -1;
    // Only counted rows are searched, so the marker's own name is not found, and an added row is
    // found only after countbless. The lowest row wins when a name occurs twice.
    for (int i = 0; i < nbrbless && i < MAXBLESSTYPES; i++)
        if (mystrcasecmp(bless[i].name, name) == 0) return i;
    return -1;
}

// A nation that leads itself carries its own number in nationnr; a disciple carries its leader's.
// Asked about a disciple, the first test fails and the answer is 0.
int hasdisciples(int nat)
{
    if (nat < 0 || nat >= MAXNATIONS || kingdom[nat].nationnr != nat) return 0;
    for (int i = FIRSTPLAYABLE; i < MAXNATIONS; i++)
        if (i != nat && kingdom[i].nationnr == nat) return 1;
    return 0;
}

// Combines the flag words of the nation's blessings by OR into the two outputs. They are not
// cleared here, so the caller must start them at zero or at flags it wants to keep. Either pointer
// may be null, and a nation without a leader leaves both unchanged.
void gpbb(int nat, int level, int sacredonly, uint64_t *w1, uint64_t *w2)
{
    const int lead = blessleader(nat);
    if (lead < 0) return;
    const dominionrec &d = dominion[lead];
    const int n = std::clamp(d.nbless, 0, MAXBLESS);
    for (int i = 0; i < n; i++) {
        const int b = d.blesses[i];
        // A negative entry stops the program, while one past the table is only skipped.
        fatalif(b < 0, "gpbb");
        if (b >= MAXBLESSTYPES) continue;
        const blessrec &r = bless[b];
        if (incarnateonly(r) && level < 3) continue;
        // Flag words have no place before or behind the marker, so a row that holds it gives
        // sacred units its words whole.
        if (sacredonly && !reachesunblessed(r)) continue;
        if (w1) *w1 |= r.word1;
        if (w2) *w2 |= r.word2;
    }
}

namespace {

// Works the word out from the list with no use of records, which makes it both the fallback and
// the yardstick for checking them. gpbb fills both words in one walk and one is returned.
uint64_t walkwords(int nat, int sacredonly, bool second)
{
    const int lead = blessleader(nat);
    const int level = blessawake(lead);
    uint64_t a = 0, b = 0;
    gpbb(nat, level, sacredonly, &a, &b);
    return second ? b : a;
}

// What a nation's blessings give, as gathered during the battle.
constexpr int givewords = (ukeymax + 64) / 64;
// One nation's gathered answers together with what they were gathered from. The fields lead to
// blesses are compared by keptfits; words and gives are the answers. The words already allow for
// the prison state, but gives does not.
struct keptbless {
    uint32_t state = 0;  // 0: nothing kept
    int32_t lead = -1, nbless = 0, prison = 0;
    uint32_t table = 0;
    int32_t blesses[MAXBLESS] = {};
    uint64_t words[2][2] = {};        // [sacredonly][second]
    // Keys 0 to ukeymax need (ukeymax + 64) / 64 words: a last key of 127 takes 2, a last key of
    // 128 takes 3.
    uint64_t gives[givewords] = {};   // bit k: some blessing gives key k
};
std::array<keptbless, MAXNATIONS> kept{};
// Set between blesskeepstart and blesskeepstop, it opens the records to flag words and keys alike.
// givesholds counts the living blessgiveshold objects, which open them to blessgives only.
bool keepon = false;
int givesholds = 0;
// The last state number handed out, shared by all nations, so a fresh gathering differs from
// earlier ones until the counter wraps.
uint32_t keptstates = 0;

// A negative count reads as an empty list and a too large one stops at MAXBLESS.
int listlen(const dominionrec &d) { return std::clamp(d.nbless, 0, MAXBLESS); }

inline bool keptfits(const keptbless &k, int lead, const dominionrec &d)
{
    // A changed list or prison state is seen by direct comparison, but a changed bless row shows
    // only through tablecount.
    if (k.state == 0 || k.lead != lead || k.nbless != d.nbless || k.prison != d.prison || k.table != tablecount)
        return false;
    // The lists are short: a plain loop, no call.
    const int n = listlen(d);
    // XOR leaves bits where two entries differ and OR collects them, so diff stays 0 only if all
    // match in order: kept 4, 9 against 4, 8 gives 0 | 1 = 1.
    int32_t diff = 0;
    for (int i = 0; i < n; i++) diff |= k.blesses[i] ^ d.blesses[i];
    return diff == 0;
}

uint32_t walkgives(int nat, const ukey *keys, int n);

// Gathers the nation's record afresh; nullptr when its list names a
// negative blessing (whose flag words stop the program).
[[gnu::noinline]] const keptbless *gather(int nat, int lead, const dominionrec &d, uint32_t &state)
{
    keptbless &k = kept[size_t(nat)];
    const int nb = listlen(d);
    // The record is marked empty before the work starts, so the early return below leaves nothing
    // that keptfits would accept, and the caller is told blessunkept.
    k.state = 0;
    state = blessunkept;
    for (int i = 0; i < nb; i++)
        if (d.blesses[i] < 0) return nullptr;
    k.lead = lead;
    k.nbless = d.nbless;
    k.prison = d.prison;
    k.table = tablecount;
    std::memcpy(k.blesses, d.blesses, size_t(nb) * sizeof d.blesses[0]);
    // These must be walkwords calls: blesswords would ask keptof for this same empty record and
    // come back here without end.
    for (int s = 0; s < 2; s++) {
        k.words[s][0] = walkwords(nat, s, false);
        k.words[s][1] = walkwords(nat, s, true);
    }
    for (uint64_t &w : k.gives) w = 0;
    // The prison state and cost are not looked at, so the bits cover everything the list could
    // give, as walkgives does.
    for (int i = 0; i < nb; i++) {
        const int b = d.blesses[i];
        if (b >= MAXBLESSTYPES) continue;
        for (int f = 0; f < BLESSFX && bless[b].fx[f][0] > 0; f++) {
            const int64_t key = bless[b].fx[f][0];
            // Key k is bit k % 64 of word k / 64: key 308 is bit 52 of word 4. Larger keys than
            // ukeymax have no bit, and blessgives walks the list for them.
            if (key <= ukeymax) k.gives[key >> 6] |= uint64_t{1} << (key & 63);
        }
    }
    // 0 and blessunkept have meanings of their own, so the counter starts again at 1 when it
    // reaches either.
    if (++keptstates == 0 || keptstates == blessunkept) keptstates = 1;
    k.state = keptstates;
    state = k.state;
    return &k;
}

// The nation's kept record, gathered now when it is missing or stale;
// nullptr for a nation without a blessing or one that cannot be kept.
[[gnu::always_inline]] inline const keptbless *keptof(int nat, uint32_t &state)
{
    // 0 stays the answer for a nation without a leader or blessings; otherwise it becomes the
    // record's number, or blessunkept from gather.
    state = 0;
    const int lead = blessleader(nat);
    if (lead < 0) return nullptr;
    const dominionrec &d = dominion[lead];
    if (d.nbless <= 0) return nullptr;
    const keptbless &k = kept[size_t(nat)];
    if (keptfits(k, lead, d)) {
        state = k.state;
        return &k;
    }
    return gather(nat, lead, d, state);
}

uint64_t blesswords(int nat, int sacredonly, bool second)
{
    // Asked for every unit's flags on each look: a nation whose pretender
    // took no blessing answers at once.
    if (!nationblesses(nat)) return 0;
    uint32_t state = 0;
    // Only keepon opens the records here. A blessgiveshold alone does not, unlike in blessgives.
    const keptbless *k = keepon && blesskeepmode >= 0 ? keptof(nat, state) : nullptr;
    if (!k) return walkwords(nat, sacredonly, second);
    const uint64_t w = k->words[sacredonly ? 1 : 0][second ? 1 : 0];
    blesskeephits++;
    if (blesskeepmode > 0 && w != walkwords(nat, sacredonly, second)) blesskeepmisses++;
    return w;
}

}  // namespace

// Below 0 the records are not used for answers, at 0 they are. Above 0 each such answer is also
// worked out afresh and a difference counted in blesskeepmisses, but the kept value is still
// returned.
int blesskeepmode = 0;
int64_t blesskeepmisses = 0;
int64_t blesskeephits = 0;

// Empties the records first, so rows written earlier without a countbless call cannot be answered
// from an older gathering. Rows changed after this point still need that call.
void blesskeepstart()
{
    for (keptbless &k : kept) k.state = 0;
    keepon = true;
}

// The records stay filled, and a blessgiveshold that is still alive goes on answering from them.
void blesskeepstop() { keepon = false; }

// Holds nest by count: the first empties the records and inner ones keep what it gathered. Nothing
// is emptied while keepon is set, as those records are in use.
blessgiveshold::blessgiveshold()
{
    // Rows written straight into the tables since the last hold are not
    // counted: nothing gathered before the hold answers within it.
    if (givesholds++ == 0 && !keepon)
        for (keptbless &k : kept) k.state = 0;
}

blessgiveshold::~blessgiveshold() { givesholds--; }

// Gives a number that stays the same while the nation's record still fits, and gathers the record
// if needed. 0 means no leader or no blessings; blessunkept means that keeping is off, the nation
// is out of range or its list cannot be kept.
uint32_t blessstate(int nat)
{
    if (!keepon || nat < 0 || nat >= MAXNATIONS) return blessunkept;
    uint32_t state = 0;
    keptof(nat, state);
    return state;
}

uint64_t blessword(int nat, int sacredonly)
{
    return blesswords(nat, sacredonly, false);
}

uint64_t blessword2(int nat, int sacredonly)
{
    return blesswords(nat, sacredonly, true);
}

// Reads one effect of one row, 0 when it is absent. With afteronly set, effects before the marker
// are passed over: in a list of key 308, marker, key 198, only 198 is found. The first entry that
// qualifies answers for a repeated key.
int blessrowfx(int b, int key, int afteronly)
{
    if (b < 0 || b >= MAXBLESSTYPES) return 0;
    const blessrec &r = bless[b];
    bool after = false;
    for (int k = 0; k < BLESSFX && r.fx[k][0] > 0; k++) {
        // The marker is tested before the key, so a query for the marker itself also succeeds with
        // afteronly set.
        if (r.fx[k][0] == BLESSSACREDKEY) after = true;
        if (r.fx[k][0] == key && (after || !afteronly)) return static_cast<int32_t>(r.fx[k][1]);
    }
    return 0;
}

// awake is a level as blessawake gives it: 0 or less gives nothing, below 3 drops the rows that
// incarnateonly picks, and 3 counts all.
int gpbfx(int nat, int awake, int afteronly, int key, int sum)
{
    const int lead = blessleader(nat);
    if (lead < 0 || awake <= 0 || key <= 0) return 0;
    const dominionrec &d = dominion[lead];
    const int n = std::clamp(d.nbless, 0, MAXBLESS);
    int v = 0;
    for (int i = 0; i < n; i++) {
        const int b = d.blesses[i];
        fatalif(b < 0, "gpbfx");
        if (b >= MAXBLESSTYPES) continue;
        if (incarnateonly(bless[b]) && awake < 3) continue;
        const int fv = blessrowfx(b, key, afteronly);
        // Fire Resistance gives 5 of key 198 and Heat Aura 10: summed that makes 15, otherwise the
        // larger, 10. At level 2 Heat Aura, with its cost of 5, is dropped and both ways give 5.
        // Since v starts at 0, a negative value shows only in a sum.
        v = sum ? v + fv : std::max(v, fv);
    }
    return v;
}

// Supplies the level from the leader's prison state. sum and afteronly stand in the opposite order
// to gpbfx, so take care when changing one call for the other.
int blessfx(int nat, int key, int sum, int afteronly)
{
    const int lead = blessleader(nat);
    if (lead < 0) return 0;
    return gpbfx(nat, blessawake(lead), afteronly, key, sum);
}

// Sets bit j when a blessing on the nation's list carries keys[j], hence the limit of 32 keys. It
// is a quick filter: prison state, cost and marker are ignored, so a set bit may still end in 0
// from blessfx, while a clear bit rules the key out.
uint32_t blessgives(int nat, const ukey *keys, int n)
{
    fatalif(n < 0 || n > 32, "blessgives: bad key count");
    if (!nationblesses(nat)) return 0;
    uint32_t state = 0;
    const keptbless *k = (keepon || givesholds > 0) && blesskeepmode >= 0 ? keptof(nat, state) : nullptr;
    if (!k) return walkgives(nat, keys, n);
    uint32_t given = 0;
    for (int j = 0; j < n; j++) {
        const int key = keynr(keys[j]);
        // Keys past the table's last are looked for in the blessings.
        if (key > ukeymax) return walkgives(nat, keys, n);
        // Key 0 or below ends an effect list and so is never given; the test also keeps a negative
        // key from indexing the array.
        if (key >= 1 && ((k->gives[key >> 6] >> (key & 63)) & 1)) given |= uint32_t{1} << j;
    }
    blesskeephits++;
    if (blesskeepmode > 0 && given != walkgives(nat, keys, n)) blesskeepmisses++;
    return given;
}

namespace {

uint32_t walkgives(int nat, const ukey *keys, int n)
{
    // The leader is used unchecked here; blessgives asks nationblesses before it calls.
    const dominionrec &d = dominion[blessleader(nat)];
    const int nb = std::clamp(d.nbless, 0, MAXBLESS);
    uint32_t given = 0;
    for (int i = 0; i < nb; i++) {
        const int b = d.blesses[i];
        // A negative entry is passed over here, where gpbb and gpbfx stop the program.
        if (b < 0 || b >= MAXBLESSTYPES) continue;
        for (int k = 0; k < BLESSFX && bless[b].fx[k][0] > 0; k++)
            for (int j = 0; j < n; j++)
                if (bless[b].fx[k][0] == keynr(keys[j])) given |= uint32_t{1} << j;
    }
    return given;
}

}  // namespace

// Asks the cheap questions first: whether the owner has blessings, then whether one of them
// carries the key, and only then the unit's own state. A blessed unit gets the effects of whole
// rows, a sacred but unblessed one those behind the marker, and any other unit 0.
int blessattr(int unr, ukey key, int sum)
{
    if (unr < 0 || unr >= MAXUNITS || !nationblesses(unit[unr].owner)) return 0;
    const int nat = unit[unr].owner;
    // Most attributes are given by none of the nation's blessings; then the
    // unit's holiness need not be looked into at all.
    if (!blessgives(nat, &key, 1)) return 0;
    int v = 0;
    if (isblessed(unr))
        v = blessfx(nat, keynr(key), sum, 0);
    else if (issacred(unr))
        v = blessfx(nat, keynr(key), sum, 1);
    // A sum may come out negative and is passed on as it is.
    return (!sum && v <= 0) ? 0 : v;
}
