// What the battle view shares with the effect code: whether a battle is on
// the screen, where the field lies in the 3D world, the flash of light and
// the camera shake. Everything here is for the eye only; nothing of it
// reaches the battle's outcome.
#pragma once

#include <mutex>

// 1 while a battle is shown; every drawing-only effect returns at once when 0.
extern int battleshown;

// The field's corner on the height field; -1 when there is no battlefield.
struct bfplacerec {
    float ox;
    float oz;
};
extern bfplacerec bfplace;

// The battle's flash of light: the view advances the elapsed time each frame
// and switches it off when the duration is reached.
struct flashrec {
    int active;
    float elapsed;   // seconds
    float duration;  // seconds
    float r, g, b;
};
extern flashrec flashstate;
// The battle thread sets the flash while the main thread advances it.
extern std::mutex flashlock;

// Milliseconds the 3D view's camera still shakes.
extern int camshake;

// The battle view's switches that the frame loop and the camera read.
struct bvswitchrec {
    int freemove;   // 0 camera held near the field, 1 free with ground clearance, 2 fully free
    int visblock;   // the block view
    int grid;       // the square grid on the ground
    int marks;      // square markings
    int markkey;    // the markings' key is held: the second kind of marking
    int clouds;     // the cloud squares
    int scenery;    // sky, trees, weather and overlays; 1 at start
    int camkeys;    // the camera keys steer; 1 at start
    int frozen;     // effects frozen
};
extern bvswitchrec bvsw;

// Advances the battle's flash of light by t seconds; while it runs it lights
// the scene's fog with its colour.
void advanceflash(float t);
// The battle view's drawings over the 3D ground, from the view's own copy
// of the field (battle/view/batscene.h): the floating texts, the square
// under the mouse, the team squares (1 any unit, 2 commanders), the square
// flags and the clouded squares.
void drawbattletexts();
void drawsquareoutline();
void drawsquaremarks(int kind);
void drawblocks();
void drawcloudsquares();
