// The nations' flags: every nation's banner composed from the flag sprite
// file's base and two colour layers, tinted with the nation's two colours,
// with the emblem of each nation the game ships, and stored over the flag
// sprite that the map and the screens show.
#pragma once

// Sprite numbers of the flag sprite file.
constexpr int FLAGFILE = 8;
constexpr int FLAGBASE = 501;    // the cloth and pole
constexpr int FLAGLAYER1 = 502;  // tinted with the nation's first colour
constexpr int FLAGLAYER2 = 503;  // tinted with the second
constexpr int FLAGEMBLEMS = 500; // + nation: the emblem of a shipped nation
constexpr int FLAGSIZE = 128;    // every layer is composed at this size
constexpr int FLAGFIRSTNAT = 5;  // nations below keep the flags they have
constexpr int FLAGLASTEMBLEM = 135;

// Composes the flag of every nation 5..499 from its current colours and
// stores it as sprite nation + 1 of the flag file; the sprite textures are
// dropped so that the new flags show at their next use. With writefiles the
// flags are also written as "doc/flags/p<nation>.tga" and ".png" (the folder
// made when missing). Nothing happens in text-only mode, or when the flag
// file lacks its layers (said once in the log).
void createflags(int writefiles);

// The tint of a nation colour component (0..1, clamped) as a filter value:
// 1.0 gives 255 and leaves a layer as it is, 0.5 gives 127.
int flagtint(float c);

// The flag of nation n as createflags composes it, into a FLAGSIZE square
// RGBA picture (top row first): 1, or 0 when the layers are missing.
int composeflag(int n, unsigned char *out);
