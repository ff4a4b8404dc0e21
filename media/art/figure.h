// The pictures of creatures, composed from the monster row they show: a
// body by the row's kind and size, the armour it wears in its material's
// colour, the weapon it holds, its nation's colours and a glow of its first
// magic path. Every row has two pictures: standing and striking.
#pragma once

#include <cstdint>

#include "media/art/canvas.h"

enum class figkind { humanoid, mounted, beast, flyer, serpent, undead, demon, elemental, giant, aquatic, swarm };
enum class grip { none, blade, axe, mace, spear, bow, staff, claws };

// What a picture shows of a row: everything the drawing reads.
struct figlook {
    figkind kind = figkind::humanoid;
    int size = 2;          // 1..6
    bool pretender = false; // drawn larger and singular
    bool winged = false;   // a flying body that is not a bird
    bool tail = false;     // naga and demon tails
    bool female = false;
    bool commander = false;
    bool ghost = false;    // ethereal: drawn thin
    rgb skin{200, 160, 120};
    rgb hair{80, 50, 30};
    rgb cloth{110, 100, 90};
    rgb trim{200, 190, 150};
    bool national = false;
    int bodyarm = 0;  // 0 none, 1 leather, 2 mail, 3 plate
    rgb bodymetal{130, 130, 140};
    int helm = 0;     // 0 none, 1 cap, 2 closed
    rgb helmmetal{130, 130, 140};
    int shield = 0;   // 0 none, 1 round, 2 tall
    rgb shieldcol{140, 100, 60};
    grip hold = grip::none;
    bool twohanded = false;
    int path = -1;    // first magic path 0..9, -1 none
    uint32_t seed = 0;
    char name[40] = {};  // the row's name: a wolf's fur, a stag's antlers
};

// The colour of a magic path (0 Fire .. 9 Holy).
rgb pathcolour(int path);

// The look of monster row mnr as the tables stand (the game's data loaded).
// nat is the nation the row belongs to (-1 none); pretender and commander
// come from the nations' lists.
figlook lookofmonster(int mnr, int nat, bool commander, bool pretender);

// The picture's size in pixels for a look.
void figuresize(const figlook &f, int *w, int *h);
// Draws the look; striking 1 gives the second picture.
canvas drawfigure(const figlook &f, int striking);
