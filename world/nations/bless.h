// The blessings a pretender may grant its sacred warriors: the bless table,
// and the flag words and attribute contributions a nation's chosen
// blessings give to its blessed and sacred units.
#pragma once

#include <array>
#include <cstdint>

#include "world/nations/nation.h"
#include "world/nations/teams.h"
#include "world/tables/attrkeys.h"

constexpr int MAXBLESSTYPES = 100;
constexpr int BLESSFX = 7;       // effect pairs of a blessing
constexpr int BLESSDOMREQS = 4;  // dominion requirements of a blessing
constexpr int BLESSSACREDKEY = 550;  // 1 or more: reaches unblessed sacred units too
constexpr int BLESSREPEATKEY = 551;  // not 0: a design may take it more than once

constexpr int16_t BLESSEND = -999;  // first path of the end row

struct blessrec {
    char name[32];
    int16_t path0;           // first path; BLESSEND on the end row
    int16_t cost0;           // its points; above 4 only for an awake pretender
    int16_t path1;           // second path, -1 none
    int16_t cost1;
    uint64_t word1;          // first unit flag word bits granted
    uint64_t word2;          // second unit flag word bits granted
    int64_t fx[BLESSFX][2];  // (key, value); a key of 0 or less ends the list
    // (scale code, level); a negative code ends the list. Codes 0..5 need
    // the scale at least level, 6..11 scale (code - 6) at most -level.
    int8_t domreq[BLESSDOMREQS][2];
};

extern std::array<blessrec, MAXBLESSTYPES> bless;
extern int nbrbless;  // rows before the end row, as counted by countbless

// Counts the rows up to the end row and keeps the count.
int countbless();
// The game's own blessings, rows 0..92, and the end row behind them.
void resetblesses();
// The first counted row whose name equals the text (case ignored); -1 none.
int findbless(const char *name);
// 1 when the nation leads its own team and some other playable nation
// follows it.
int hasdisciples(int nat);
// ORs the flag words of the blessings of the nation's team leader's
// pretender into *w1 and *w2. A blessing above level 4 counts only when
// level is 3 or more; with sacredonly only blessings that reach unblessed
// sacred units. A negative blessing number stops the program ("gpbb").
void gpbb(int nat, int level, int sacredonly, uint64_t *w1, uint64_t *w2);
// The first (second) flag word of the nation's blessings as its units get
// them; 0 when the team leader is not a playable nation.
uint64_t blessword(int nat, int sacredonly);
uint64_t blessword2(int nat, int sacredonly);
// The value of the first effect with the key in bless row b (read as 32
// bits); with afteronly only the entries after the row's sacred marker
// count. 0 when absent or b is outside the table.
int blessrowfx(int b, int key, int afteronly);
// Over the list of the nation's team leader: the blessrowfx values of the
// key, summed (sum set) or the largest. awake 3 counts the blessings that
// need an incarnate pretender, 2 leaves them out; awake 0 or less, a key of
// 0 or less or a team leader that is no playable nation give 0. A negative
// number in the list stops the program ("gpbfx").
int gpbfx(int nat, int awake, int afteronly, int key, int sum);
// gpbfx as the nation's units feel it: the blessings that need an incarnate
// pretender count only while the team leader's pretender is awake (its
// design's imprisonment value exactly 0).
int blessfx(int nat, int key, int sum, int afteronly);
// The blessings' contribution to a unit attribute: every effect for a
// blessed unit, those after the sacred marker for a sacred unit that is not
// blessed, 0 for any other unit. With sum clear, nothing below 1.
int blessattr(int unr, ukey key, int sum);
// The team leader whose pretender's blessings a nation's units carry; -1
// when that is no playable nation.
inline int blessleader(int nat)
{
    if (nat < 0 || nat >= MAXNATIONS) return -1;
    const int lead = teamleader(nat);
    return (lead >= FIRSTPLAYABLE && lead < MAXNATIONS) ? lead : -1;
}
// Bit i set when some blessing that reaches the nation's units gives
// keys[i] (n at most 32): blessattr answers 0 for every other key.
uint32_t blessgives(int nat, const ukey *keys, int n);
// True when the pretender whose blessings reach the nation's units took any
// blessing at all. Without one no unit of the nation gains a flag or an
// attribute by them, and the lookups that ask for every unit stop here.
inline bool nationblesses(int nat)
{
    const int lead = blessleader(nat);
    return lead >= 0 && dominion[lead].nbless > 0;
}

// ---- kept while a battle is under way ----
// A nation's blessings do not change during a battle, yet every unit's flag
// words and attributes ask what they give. From the battle's start until it
// stops, the flag words of a nation's blessings and the keys some blessing
// of it gives are gathered once per nation and kept; a kept record answers
// while the team leader, its design's list of blessings, its pretender's
// imprisonment and the bless table (as countbless last counted it) stand as
// they were when it was gathered, and is gathered afresh otherwise.
void blesskeepstart();
void blesskeepstop();
// 1: every kept answer is gathered afresh too, and a difference counts in
// blesskeepmisses; -1: nothing is kept (the plain road); 0: normal.
extern int blesskeepmode;
extern int64_t blesskeepmisses;
// Answers given from a kept record since the program started.
extern int64_t blesskeephits;
// While kept: a number of what the nation's blessings give, which changes
// whenever that may have changed; 0 for a nation without a blessing and
// blessunkept when its blessings cannot be kept (a broken list). Out of a
// battle always blessunkept.
constexpr uint32_t blessunkept = ~0u;
uint32_t blessstate(int nat);

// While one is held (the month's steps hold one), which keys a nation's
// blessings give is kept as in a battle: the keys do not hang on the
// pretender being awake, so a kept record answers while the same checks
// stand. The flag words and the states above stay a battle's alone.
// blesskeepmode -1 keeps nothing here either.
struct blessgiveshold {
    blessgiveshold();
    ~blessgiveshold();
    blessgiveshold(const blessgiveshold &) = delete;
    blessgiveshold &operator=(const blessgiveshold &) = delete;
};
