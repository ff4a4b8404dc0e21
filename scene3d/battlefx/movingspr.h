// The moving sprites of a battle: every missile, thrown weapon, battle spell
// and explosion travels from a start square to a target square as one entry;
// when it arrives it lands its weapon's or spell's blast on the field. These
// entries are battle state: they are made and advanced on the battle thread,
// draw only from the game generator and enter the battle checksum, so a
// replayed battle repeats exactly, shown or not. Only the drawing fields
// (animtime, fxtimer, lastdrawn) are written by the main thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

constexpr int MAXMS = 15000;

// tick: -1 free; 0..9999 flying (progress in 1/32 squares); 10000 arrived;
// above 10000 lingering.
constexpr int32_t ms_free = -1;
constexpr int32_t ms_arrived = 10000;

struct mstable {
    int16_t fromx[MAXMS], fromy[MAXMS], tox[MAXMS], toy[MAXMS];
    float fromlevel[MAXMS], tolevel[MAXMS];  // raised level of the squares
    int16_t ofsx[MAXMS], ofsy[MAXMS];        // target offset, 1/32 square
    int16_t path[MAXMS];                     // 0 straight, 1 arc, 2 steep drop, 3 drop
    int32_t mirror[MAXMS];
    int16_t spr[MAXMS];        // flying look: sprite, 10000 + effect, negative none
    int16_t nframes[MAXMS];
    int16_t animtime[MAXMS];   // drawing only
    int16_t explspr[MAXMS];    // look after arrival
    int16_t linger[MAXMS];     // steps of 20 ticks the arrival look stays
    int16_t weapon[MAXMS];
    int16_t spell[MAXMS];
    int32_t unit[MAXMS];
    int16_t spellarg[MAXMS];
    int16_t owner[MAXMS];
    float fxtimer[MAXMS];      // drawing only
    int32_t lastdrawn[MAXMS];  // drawing only
    int32_t tick[MAXMS];
    int32_t speed[MAXMS];
    int64_t spec1[MAXMS], spec2[MAXMS];
};

extern mstable ms;
// Highest entry in use, -1 when empty.
extern int hms;
// Entries 0..hms not free: the upkeep passes over the battle's own part of
// the table when there are none.
extern int mslive;
// Lowest entry of the look-only explosions that the battle view rains on the
// field (from the top of the table down); MAXMS when there are none. They
// stay out of the slots of the battle's own entries, so a watched battle
// gives its missiles the same entries, order and checksum as an unwatched one.
extern int lms;
// Held by every writer and by the drawing; recursive because an arrival's
// blast may launch the next missile.
extern std::recursive_mutex mslock;
// Set once a battle thread runs beside the drawing, and kept: from then on
// the writers and the drawing take mslock. Until then the battle, and the
// view if any, run on one thread and no lock is taken.
extern std::atomic<bool> msshared;
// Holds mslock for its scope where a battle thread exists.
class mshold {
public:
    mshold() : held(msshared.load(std::memory_order_acquire))
    {
        if (held) mslock.lock();
    }
    ~mshold()
    {
        if (held) mslock.unlock();
    }
    mshold(const mshold &) = delete;
    mshold &operator=(const mshold &) = delete;

private:
    bool held;
};

// An entry in flight that takes several steps in one upkeep pass takes the
// steps that do not arrive at once, and a pass ends at the last entry in
// use instead of the highest ever used. 1: each such run is stepped
// through too and every pass goes on to the highest, a difference (or an
// entry in use met past the last) counting in msflightmisses; -1: every
// step is taken alone and every pass goes to the highest (the plain road);
// 0: normal.
extern int msflightmode;
extern int64_t msflightmisses;
// Runs of steps taken at once since the program started (for the tests).
extern int64_t msflighthits;

int addms(int fromx, int fromy, int tox, int toy, int path, int spr, int nframes, int explspr,
          int linger, int speed);
int addmw(int fromx, int fromy, int tox, int toy, int path, int spr, int nframes, int explspr,
          int linger, int unit, int weapon, int spell, int owner, int speed, int64_t spec1,
          int64_t spec2);
int addweaponms(int x, int y, int unit, int weapon, int64_t spec1, int64_t spec2, int area);
int addmvspl(int unit, int spell, int spellarg, int tox, int toy, int owner);
void squareexpl(int x, int y, int explspr, int linger);
void addmissileunit(int unit, int explspr, int linger);
// Look-only explosions on random squares of the field and a border around it.
void explrain(int chance, int border, int explspr, int linger);
void mslevels(int m);

void tickspr(int m, int dt);
void tickallspr(int n);
void clearms();
int mschecksum();

// Main thread: draws every entry (dt in milliseconds).
void drawallms(int dt, int draw, int puff);
void drawms(int m, int dt, int draw, int puff);
