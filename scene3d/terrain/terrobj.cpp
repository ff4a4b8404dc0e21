/*
 * Holds the fixed table of ground kinds that the numbers in the tile grid index, and the two
 * lookups that go with it. Small constexpr builders, one per way of drawing, fill in the fields
 * their family shares, so a row states just what differs. The table is constant data and needs no
 * set-up before use. A number taken from the grid can go through terrkind, which turns one outside
 * the table into the end row, while lastterrkind gives the limit for loops over the kinds, such as
 * the one that packs the pictures into the atlas.
 */
#include "scene3d/terrain/terrobj.h"

namespace {

// A ground field with no object of its own. The count of 0 and src_none each make drawnobject
// refuse it, so what matters in the row is the colour class. Fields also occur above FIRSTOBJKIND,
// Cave at 80 for one, and there it is this row content, not the number, that keeps them from being
// drawn.
constexpr terrobjrec fld(const char *name, int16_t colclass)
{
    return {name, 0, src_none, 0, "", "", 0, 0, 0, colclass};
}

// Size class of an upright picture. treethinmask and blockhasobjects test the same 1.5 against the
// size itself, so the limit has to change in all three places together. Palm at 1.6 is large,
// Swamp Grass at 1 is small, and Cave Flower 3 at exactly 1.5 counts as large.
constexpr int16_t sizeclass(float size)
{
    return size >= 1.5f ? 2 : 1;
}

// Upright images. An empty f2 is never loaded, so its drawn size stays 0 and the object becomes a
// single quad instead of two crossed ones. The size is the height in cells; the width follows from
// the picture's proportions.
constexpr terrobjrec img(const char *name, int16_t count, const char *f1, const char *f2, float size,
                         uint16_t flags, int16_t colclass)
{
    return {name, count, src_images, 0, f1, f2, size, sizeclass(size), flags, colclass};
}

// Source 4 is positive, which is what marks a sprite file, and nr picks the sprite within it. Rows
// may share a picture: Green Grass and Bushland Grass both use nr 3 and differ in colour class. A
// count of 5 puts five separately jittered tufts on one cell.
constexpr terrobjrec spr(const char *name, int16_t count, int16_t nr, float size, uint16_t flags, int16_t colclass)
{
    return {name, count, 4, nr, "", "", size, sizeclass(size), flags, colclass};
}

// The size of 2 does not scale the model, which drawterrobj shrinks by a fixed 0.5. It puts walls
// and towers in the large group for thinning, so they still appear at the far levels of detail,
// where small objects are dropped.
constexpr terrobjrec mdl(const char *name, const char *model, const char *tex, uint16_t flags, int16_t colclass)
{
    return {name, 1, src_model, 0, model, tex, 2, 2, flags, colclass};
}

// Flags 336 are 256 + 64 + 16: bright, no random size, no jitter, so a tile covers exactly its own
// cell. As with models, the size of 2 serves the thinning; the tile itself is drawn as a fixed 1 x
// 1 square.
constexpr terrobjrec flr(const char *name, const char *image, int16_t colclass)
{
    return {name, 1, src_floor, 0, image, "", 2, 1, 336, colclass};
}

}  // namespace

// A row's position is the kind number stored in the grid, so a row added or removed in the middle
// shifts every kind after it. Flags are sums of bits: 339 is 336 + 3, a model turned by 270
// degrees, and 1360 is 336 + 1024, a mirrored one. Too many rows do not compile, but with too few
// the tail is filled with zeros and the end row is no longer at TERRKINDS, where terrkind expects
// it.
const terrobjrec terrobj[TERRKINDS + 1] = {
    fld("Plains", 1),                                                       // 0
    fld("North Forest", 2),
    fld("South Forest", 12),
    fld("Desert", 3),
    fld("Swamp", 10),
    fld("Poison Swamp", 17),                                                // 5
    fld("Stone Desert", 15),
    fld("Bushland", 20),
    fld("Beach", 14),
    fld("Sea", 13),
    img("Björk", 1, "nybjork1.tga", "nybjork2.tga", 2, 12, 2),              // 10
    img("Björk", 1, "nybjork1.tga", "nybjork2.tga", 2, 12, 2),
    img("Gran", 1, "nygran1.tga", "nygran2.tga", 3, 12, 2),
    img("Tall", 1, "nytall1.tga", "nytall2.tga", 4.5f, 12, 2),
    img("Enbuske", 1, "enbuske1a.tga", "", 0.6f, 36, 21),
    img("Lingonris", 1, "lingonris1a.tga", "lingonris1b.tga", 0.3f, 4, 21), // 15
    img("Dött Lingonris", 1, "dottris1a.tga", "dottris1b.tga", 0.2f, 4, 1),
    img("Lärkbuske", 1, "larkbuske1a.tga", "larkbuske1b.tga", 0.3f, 4, 1),
    img("Ormbunke", 1, "ormbunke1a.tga", "ormbunke1b.tga", 0.3f, 4, 1),
    img("Murgröna", 1, "murgrona1a.tga", "murgrona1b.tga", 0.3f, 4, 1),
    img("Smörbuske", 1, "smorbuske1a.tga", "smorbuske1b.tga", 0.5f, 4, 1),  // 20
    img("Kaveldun", 1, "kaveldun1a.tga", "kaveldun1b.tga", 0.2f, 4, 1),
    spr("Yellow Grass", 5, 0, 0.35f, 4, 1),
    spr("Swamp Grass", 5, 2, 1, 4, 10),
    spr("Green Grass", 5, 3, 0.35f, 4, 1),
    spr("Yellow Purple Grass", 5, 4, 0.4f, 4, 1),                           // 25
    spr("Swamp Flower (Kaktus 1)", 1, 5, 0.3f, 4, 11),
    spr("Kaktus 2", 1, 6, 0.4f, 4, 1),
    spr("Kaktus 3", 1, 7, 1, 4, 1),
    spr("Yellow Orange Grass", 5, 8, 0.4f, 4, 1),
    spr("Green Blue Grass", 5, 9, 0.4f, 4, 1),                              // 30
    spr("Yellow Pink Grass", 5, 10, 0.35f, 4, 1),
    img("Lonn", 1, "lonn1a.tga", "lonn1b.tga", 1.6f, 12, 2),
    img("Lonn", 1, "lonn2a.tga", "lonn2b.tga", 1.6f, 12, 2),
    img("Palm", 1, "palm1a.tga", "palm1b.tga", 1.6f, 12, 2),
    img("Palm", 1, "palm2a.tga", "palm2b.tga", 1.6f, 12, 2),                // 35
    img("Pilträd", 1, "nypiltrad1.tga", "nypiltrad2.tga", 4, 12, 2),
    img("Hängpil", 1, "nyhangpil1.tga", "nyhangpil2.tga", 2.5f, 12, 2),
    img("Toppträd", 1, "nytopp1.tga", "nytopp2.tga", 3, 12, 2),
    img("Gult Träd", 1, "gultrad1a.tga", "gultrad1b.tga", 2.5f, 12, 2),
    img("great oak", 1, "lonn1a.tga", "lonn1b.tga", 5, 12, 2),              // 40
    spr("vattenbos", 1, 11, 0.5f, 0, 1),
    spr("Large Boulder", 1, 13, 0.3f, 32, 1),
    spr("Huge Boulder", 1, 12, 0.6f, 32, 1),
    spr("Small Boulder", 1, 14, 0.2f, 32, 1),
    spr("Burned Stubbe", 1, 15, 0.3f, 32, 1),                               // 45
    spr("Burned Stubbe", 1, 16, 0.3f, 32, 1),
    spr("Stubbe", 1, 17, 0.2f, 36, 1),
    spr("Bushland Grass", 5, 3, 0.35f, 4, 20),
    spr("Forest Green Grass (southern)", 5, 3, 0.35f, 4, 12),
    spr("Log", 1, 20, 0.6f, 36, 1),                                         // 50
    spr("Bushland Bush", 2, 21, 0.8f, 4, 20),
    spr("Poison Swamp Grass", 5, 2, 1, 4, 17),
    spr("Poison Swamp Flower", 1, 5, 0.3f, 4, 18),
    spr("Poison Swamp Fungus 1", 1, 18, 0.35f, 36, 17),
    spr("Poison Swamp Fungus 2", 1, 19, 0.25f, 36, 17),                     // 55
    spr("Fungus 1", 1, 18, 0.35f, 36, 1),
    spr("Fungus 2", 1, 19, 0.25f, 36, 1),
    spr("Fungus 3", 1, 26, 0.35f, 36, 1),
    spr("Fungus 4", 1, 27, 0.25f, 36, 1),
    spr("Fungus 5", 1, 28, 0.35f, 36, 1),                                   // 60
    spr("Fungus 6", 1, 29, 0.25f, 36, 1),
    fld("Sjögräsfält (tomt)", 13),
    img("Sjögräs 1a", 1, "sg1.tga", "", 6, 40, 13),
    img("Sjögräs 1b", 1, "sg2.tga", "", 6, 40, 13),
    img("Sjögräs 2a", 1, "sg3.tga", "", 4, 40, 13),                          // 65
    img("Sjögräs 2b", 1, "sg4.tga", "", 4, 40, 13),
    img("Sjögräs 3a", 1, "sg5.tga", "", 9, 40, 13),
    img("Sjögräs 3a", 1, "sg6.tga", "", 9, 40, 13),
    spr("Sjöbuskar", 5, 3, 0.35f, 4, 13),
    fld("Korallfält (tomt)", 13),                                           // 70
    img("Korall 1", 10, "korall1.tga", "", 0.8f, 0, 13),
    img("Korall 2", 1, "korall2.tga", "", 0.4f, 40, 13),
    img("Korall 3", 5, "korall3.tga", "", 1.5f, 0, 13),
    img("Deep Pillar 1", 1, "deeppillar1.tga", "", 2, 40, 13),
    img("Deep Pillar 2", 1, "deeppillar2.tga", "", 3, 40, 13),              // 75
    img("Deep Pillar 3", 1, "deeppillar3.tga", "", 4, 40, 13),
    img("Deep Pillar 4", 1, "deeppillar4.tga", "", 1, 40, 13),
    img("Deep Pillar 5", 1, "deeppillar5.tga", "", 5, 40, 13),
    img("Deep Pillar 6", 1, "deeppillar6.tga", "", 6, 40, 13),
    fld("Cave", 15),                                                        // 80
    spr("Cave Fungus 1", 1, 18, 0.5f, 36, 15),
    spr("Cave Fungus 2", 1, 19, 0.4f, 36, 15),
    spr("Cave Fungus 3", 2, 26, 0.35f, 36, 15),
    spr("Cave Fungus 4", 2, 27, 0.25f, 36, 15),
    spr("Cave Fungus 5", 3, 28, 0.35f, 36, 15),                             // 85
    spr("Cave Fungus 6", 3, 29, 0.25f, 36, 15),
    fld("Cave Flower field (empty)", 22),
    spr("Cave Flower 1", 1, 46, 2, 36, 22),
    spr("Cave Flower 2", 1, 47, 1, 36, 22),
    spr("Cave Flower 3", 1, 48, 1.5f, 36, 22),                              // 90
    spr("Large Desert Boulder", 1, 13, 0.3f, 32, 3),
    spr("Huge Desert Boulder", 1, 12, 0.6f, 32, 3),
    spr("Small Desert Boulder", 1, 14, 0.2f, 32, 3),
    mdl("Stone Wall", "wall.obj", "stone.tga", 336, 15),
    mdl("Stone Wall", "wall.obj", "stone.tga", 337, 15),                    // 95
    mdl("Stone Wall", "wall.obj", "stone.tga", 338, 15),
    mdl("Stone Wall", "wall.obj", "stone.tga", 339, 15),
    mdl("Stone Wall 2", "wall2.obj", "stone.tga", 336, 15),
    mdl("Stone Wall 2", "wall2.obj", "stone.tga", 337, 15),
    mdl("Stone Wall 2", "wall2.obj", "stone.tga", 338, 15),                 // 100
    mdl("Stone Wall 2", "wall2.obj", "stone.tga", 339, 15),
    mdl("Stairs", "stairs.obj", "stone.tga", 336, 15),
    mdl("Tower", "tower.obj", "stone.tga", 336, 15),
    mdl("Tower 2", "dbltower.obj", "stone.tga", 336, 15),
    mdl("Ruined Wall", "brokenwall.obj", "stone.tga", 336, 15),             // 105
    mdl("Ruined Wall", "brokenwall.obj", "stone.tga", 338, 15),
    mdl("Ice Wall", "wall.obj", "ice.tga", 336, 15),
    mdl("Ice Wall", "wall.obj", "ice.tga", 337, 15),
    mdl("Ice Wall", "wall.obj", "ice.tga", 338, 15),
    mdl("Ice Wall", "wall.obj", "ice.tga", 339, 15),                        // 110
    mdl("Ice Stairs", "stairs.obj", "ice.tga", 336, 15),
    mdl("Ice Tower", "tower.obj", "ice.tga", 336, 15),
    mdl("Ice Tower 2", "rooftower.obj", "ice.tga", 336, 15),
    mdl("Ruined Ice Wall", "brokenwall.obj", "ice.tga", 336, 15),
    mdl("Ruined Ice Wall", "brokenwall.obj", "ice.tga", 338, 15),           // 115
    mdl("Palisade", "palisade.obj", "wood.tga", 336, 15),
    mdl("Palisade", "palisade.obj", "wood.tga", 337, 15),
    mdl("Palisade", "palisade.obj", "wood.tga", 338, 15),
    mdl("Palisade", "palisade.obj", "wood.tga", 339, 15),
    mdl("Palisade Stairs", "palstairs.obj", "wood.tga", 336, 15),           // 120
    mdl("Palisade Tower", "paltower.obj", "wood.tga", 336, 15),
    mdl("Broken Palisade", "brokenpal.obj", "wood.tga", 336, 15),
    mdl("Broken Palisade", "brokenpal.obj", "wood.tga", 1360, 15),
    mdl("Bramble Wall", "bramblewall.obj", "woodvines.tga", 336, 15),
    mdl("Bramble Wall", "bramblewall.obj", "woodvines.tga", 337, 15),       // 125
    mdl("Bramble Wall", "bramblewall.obj", "woodvines.tga", 338, 15),
    mdl("Bramble Wall", "bramblewall.obj", "woodvines.tga", 339, 15),
    mdl("Bramble Stairs", "bramblestairs.obj", "woodvines.tga", 336, 15),
    mdl("Bronze Wall", "wall.obj", "bronze.tga", 336, 15),
    mdl("Bronze Wall", "wall.obj", "bronze.tga", 337, 15),                  // 130
    mdl("Bronze Wall", "wall.obj", "bronze.tga", 338, 15),
    mdl("Bronze Wall", "wall.obj", "bronze.tga", 339, 15),
    mdl("Stairs", "stairs.obj", "bronze.tga", 336, 15),
    mdl("Tower", "rooftower.obj", "bronze.tga", 336, 15),
    mdl("Ruined Wall", "brokenwall.obj", "bronze.tga", 336, 15),            // 135
    mdl("Ruined Wall", "brokenwall.obj", "bronze.tga", 338, 15),
    mdl("Arena Floor", "arenatile.obj", "bronze.tga", 336, 23),
    mdl("Arena Spikes", "arenaspikes.obj", "iron.tga", 336, 23),
    mdl("Arena Die", "arenadie.obj", "iron.tga", 336, 0),
    mdl("Arena Cube", "arenacube.obj", "iron.tga", 336, 0),                 // 140
    fld("Arena Terrain", 23),
    mdl("Bramble Tower", "brambletower.obj", "woodvines.tga", 336, 15),
    mdl("Rock Wall", "rockwall.obj", "woodrock.tga", 336, 13),
    mdl("Rock Wall", "rockwall.obj", "woodrock.tga", 337, 13),
    mdl("Rock Wall", "rockwall.obj", "woodrock.tga", 338, 13),              // 145
    mdl("Rock Wall", "rockwall.obj", "woodrock.tga", 339, 13),
    spr("Large UW Boulder", 1, 13, 0.3f, 32, 13),
    mdl("Rock Stairs", "rockstairs.obj", "woodvines.tga", 336, 15),
    mdl("Astral Tower", "asttow.obj", "purpice.tga", 336, 23),
    flr("Wooden Floor", "wood.tga", 0),                                     // 150
    flr("Cobblestone Floor", "floor_cobble.tga", 0),
    flr("Hexstone Floor", "floor_hexstone.tga", 0),
    flr("Granite Floor", "floor_granite.tga", 0),
    fld("Void", 0),
    flr("Summoning Circle", "floor_sumcircle.tga", 0),                      // 155
    {"end", 0, src_end, 0, "", "", 0, 0, 0, 0},
};

// The reference always points into the table, so a caller can read the row without testing the
// kind first. The -1 that getterraintile gives outside the grid lands on the end row, whose count
// and size of 0 mean nothing to draw.
const terrobjrec &terrkind(int kind)
{
    // TERRKINDS itself passes this test and is a legal index, since the array has one row more
    // than there are kinds: 156 and 157 give the same row.
    if (kind < 0 || kind > TERRKINDS) return terrobj[TERRKINDS];
    return terrobj[kind];
}

int lastterrkind()
{
    // Both limits are tested before the row is read, so k never leaves the table; with the present
    // rows it stops at 156. TERRSLOTS is a limit too because treeatlas uses the result to index
    // the per-kind drawing arrays, which have that many entries. An end mark placed earlier would
    // cut off the kinds behind it: their pictures would not be packed and their page would stay
    // -1.
    int k = 0;
    while (k < TERRKINDS && k < TERRSLOTS && terrobj[k].source != src_end) k++;
    return k;
}
