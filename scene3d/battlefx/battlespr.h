// Battle sprites (short animated sprites and effect puffs placed on
// squares), the battle flash and the one-shot effects of hits and blasts.
// All of it is for the eye: it draws from the cosmetic generator and does
// nothing while the battle is not shown, except the area effect of a battle
// sprite, which the battle tick applies.
#pragma once

#include <cstdint>
#include <mutex>

constexpr int MAXBATTLESPR = 5000;

struct battlesprrec {
    int16_t x, y;       // square
    int16_t spr;        // sprite (see mode) or 10000 + visual effect; -1 free
    int16_t nframes;
    int16_t delay;      // milliseconds per frame
    int16_t frame;
    int16_t timer;      // milliseconds to the next frame or puff
    int16_t mode;       // -1 a sprite of file 33; 0 plays once; above 0 loops
    int16_t blastarg;
    int16_t eff;        // area effect the battle tick applies; 0 none
    int16_t spare;
    int16_t turnsleft;  // battle-tick visits left (mode 0 and above)
    uint8_t facing;     // 0 draws a file-33 sprite mirrored
    float px, py, pz;   // explicit world position, used when px is not 0
    int32_t unit;
    int64_t dmg;
    int32_t blastval;
};

extern battlesprrec battlespr[MAXBATTLESPR];
extern int hbattlespr;       // highest slot in use, -1 empty
extern int battlesproverflow;
// Hits create sprites on the battle thread while the main thread animates
// them: every touch of the table holds this lock. Recursive, because an
// area effect's blast makes hit sprites while the battle tick visits.
extern std::recursive_mutex battlesprlock;

int findfreebattlespr();
int newhitspr(int x, int y, float px, float pz, int spr, int duration, int facing);
int newbattlespr(int x, int y, int spr, int nframes, int mode);
int newblastspr(int x, int y, int spr, int nframes, int eff, int64_t dmg, int blastval,
                int turnsleft, int unit, int blastarg);
// Animates and draws the sprites for dt milliseconds; 1 while any remains.
int tickbattlespr(int dt);
void battlesprblast(int land, int slot);
// The battle tick's visit of every 128th slot from (tick modulo 128).
void visitbattlespr(int ticknr, int land);
void vfx_unlink(int unit);
void clearbattlespr();

void battleflash(int code);
void squarevisfx(int x, int y, int vf);
void unitvisfx(int unit, int vf);
void unitlinefx(int unita, int unitb, int vf);
void linefx(float ax, float az, float bx, float bz, int vf);
// A line effect between two points of the field, in squares (a square's
// centre is its number); drawn only while a battle is shown.
void fieldlinefx(float ax, float ay, float bx, float by, int vf);
int pulsecurve(int v);
