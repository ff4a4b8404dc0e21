// Visual effects: named recipes for a puff of 3D particles. Spells, weapons
// and the battle code name their looks by number (a look of 10000 or more is
// visual effect look - 10000), so the numbering is part of the game data.
// Everything drawn here is cosmetic and happens only while a battle is shown.
#pragma once

#include <array>
#include <cstdint>

constexpr int MAXVFX = 500;
constexpr int VFXDEFINED = 412;  // rows 0..411 are defined, the rest zero

// Flag word of a row: the low byte is the kind, the other bits map to
// particle type bits (see vftype) and bit 15 chains to the next row.
constexpr uint32_t vff_fadein50 = 1u << 9;
constexpr uint32_t vff_flicker = 1u << 10;
constexpr uint32_t vff_drag = 1u << 11;
constexpr uint32_t vff_dark = 1u << 12;
constexpr uint32_t vff_bit13 = 1u << 13;
constexpr uint32_t vff_bit14 = 1u << 14;
constexpr uint32_t vff_chain = 1u << 15;
constexpr uint32_t vff_fadein15 = 1u << 16;
constexpr uint32_t vff_fadein30 = 1u << 17;
constexpr uint32_t vff_fadein22 = 1u << 18;

struct vfxrow {
    const char *name;
    uint32_t flags;
    float interval;  // puff interval behind a flying sprite; 9999 puffs once
    float count;     // spawns per call
    float size;      // the whole call does nothing when 0 or less
    float spread;
    float gravity;
    float fade;
    float r, g, b;   // a negative value c: random 0 .. -c per particle
    float alpha;
    int32_t spare;
};

extern const std::array<vfxrow, MAXVFX> vfx;

// The particle type bits of a row's flag word.
constexpr int vftype(uint32_t flags)
{
    int t = 0;
    if (flags & vff_fadein50) t |= 0x20;
    if (flags & vff_flicker) t |= 0x2;
    if (flags & vff_drag) t |= 0x4;
    if (flags & vff_dark) t |= 0x1;
    if (flags & vff_bit13) t |= 0x8;
    if (flags & vff_bit14) t |= 0x10;
    if (flags & vff_fadein15) t |= 0x40;
    if (flags & vff_fadein30) t |= 0x200;
    if (flags & vff_fadein22) t |= 0x400;
    return t;
}

inline int vfkind(int vf) { return (int)(vfx[vf].flags & 0xff); }

// The puff interval of an effect; 0 for a number outside the table.
float vfxinterval(int vf);

// Spawns effect vf at the world point (y up). A number outside 0..499 (a
// modded look) is skipped with a log line.
void drawvisfx(int vf, float x, float y, float z);
// A jagged bolt of particles from a toward b; jitter -1 chooses it from the
// length and lets the bolt fade out over its last two units.
void vfx_linebetween(float ax, float ay, float az, float bx, float by, float bz, float size,
                     float fade, int type, float r, float g, float b, float alpha, float jitter);
void boltsegment(float ax, float ay, float az, float bx, float by, float bz, float size,
                 float fade, float r, float g, float b, float alpha, float jitter, int depth,
                 float fadeheight);
// Forgets the orb lightning's strike point.
void resetorblightning();
