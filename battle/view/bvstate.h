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
