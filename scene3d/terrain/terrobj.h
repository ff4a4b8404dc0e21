// The kinds of ground a cell of the 3D world can carry: field kinds (plains,
// forest floor, desert, swamp, sea, cave ...) and the objects that stand on a
// cell (trees, bushes, grass tufts, boulders, fungi, coral, wall and tower
// models, floor tiles), with how each is drawn and the ground colour class
// it gives its cell.
#pragma once

#include <cstdint>

constexpr int TERRKINDS = 156;      // kinds 0 .. 155; row 156 ends the table
constexpr int TERRSLOTS = 175;      // per-kind drawing slots
constexpr int FIRSTOBJKIND = 10;    // kinds below this are never drawn as objects

// Where a kind's picture comes from.
enum : int16_t {
    src_none = 0,
    src_images = -2,  // one or two upright images crossed at right angles
    src_model = -3,   // a model file with its texture image
    src_floor = -4,   // a flat floor image
    src_end = -999,   // the end row
    // a positive source is a sprite file, with the sprite number beside it
};

// Drawing flags.
enum : uint16_t {
    tf_quarterturns = 3,  // quarter turns of a model
    tf_smalljitter = 8,   // position jitter of +-0.25
    tf_nojitter = 16,
    tf_facecamera = 32,
    tf_nosize = 64,       // no random size
    tf_bright = 256,
    tf_mirror = 1024,     // mirror the model (z negated)
};

struct terrobjrec {
    const char *name;
    int16_t count;    // objects drawn on one cell; 0 = nothing drawn
    int16_t source;
    int16_t sprnr;    // sprite number for a sprite source
    const char *file1;  // image, or the model file
    const char *file2;  // second image, or the model's texture
    float size;       // drawn height in cells before the random size factor
    int16_t sizeclass;  // 0 field, 1 small object, 2 large object
    uint16_t flags;
    int16_t colclass; // ground colour class of the cell
};

extern const terrobjrec terrobj[TERRKINDS + 1];

// The row of a kind; the end row for a kind outside the table.
const terrobjrec &terrkind(int kind);
// The end row's index: the first row whose source is the end mark, at most
// TERRSLOTS rows searched.
int lastterrkind();
