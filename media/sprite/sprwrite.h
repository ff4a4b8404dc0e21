// Writing sprite files. The game only reads them; the build makes its own
// sprite files with this writer (tools/mktrs), and the tests make theirs.
// It follows the reader's layouts exactly: versions 0 to 4, the 10- and
// 12-byte directory entries, the label table from version 3, raw pixels and
// both packings.
#pragma once

#include <cstdint>
#include <vector>

// How a sprite's pixels are stored.
enum class sprstore { raw, packed, none };

// One sprite: an RGBA32 picture, top row first, 1..256 pixels a side.
struct sprpic {
    const uint8_t *rgba = nullptr;
    int w = 0, h = 0;
    int flags = 0;
    sprstore store = sprstore::raw;
};

struct sprlabelrec {
    int nr;
    const char *name;
};

// A run of packed data below version 4: a move, then its pixels (none
// stores the count 0xFFFF).
struct oldrun {
    int move;
    std::vector<uint16_t> px;
};

// A run of version 4 packed data: a skip, then its pixels (and their alpha
// bytes in alpha mode 1).
struct newrun {
    long long skip;
    std::vector<uint16_t> px;
    std::vector<uint8_t> alpha;
};

// The RGB565 value of an RGBA32 pixel as the sprite reader will read it
// back: transparent 0, a half-seen black the shadow 0xF81F, and an opaque
// colour never one of those two.
uint16_t sprvalue(const uint8_t *rgba);

// Packed data from runs, exactly as given.
void packoldruns(std::vector<uint8_t> &out, const std::vector<oldrun> &runs);
void packnewruns(std::vector<uint8_t> &out, int alphamode, const std::vector<newrun> &runs);
// Runs of a picture's non-transparent spans.
std::vector<oldrun> oldrunsof(const uint8_t *rgba, int w, int h);
std::vector<newrun> newrunsof(const uint8_t *rgba, int w, int h, int alphamode);

// A whole file; packed sprites use the packing of the version (alpha mode 1
// keeps each pixel's own alpha in version 4). Fatal for a sprite of a bad
// size or a version outside 0..4.
std::vector<uint8_t> buildtrs(int version, const sprpic *pics, int n, const sprlabelrec *labels, int nlabels,
                              int alphamode);
// The same file with each packed sprite's data given as bytes already made
// (one entry per sprite; empty for raw or none).
std::vector<uint8_t> buildtrsdata(int version, const sprpic *pics, int n, const sprlabelrec *labels, int nlabels,
                                  const std::vector<std::vector<uint8_t>> &packed);
// 1, or -1 when the file cannot be written.
int savetrs(const char *path, const std::vector<uint8_t> &file);

// The program's own placeholder sprite files, drawn here: "monster.trs" (a
// labelled figure for every unit picture) and "flag.trs" (blank banners
// with raw pixels for the nation flags). 1, or -1 when a file cannot be
// written.
int makeplaceholders(const char *folder);
