// The flag sprite file's pictures, drawn here: the cloth and pole, the two
// colour layers the nations' colours tint, an emblem for every nation the
// game ships and plain banners in the places the composed flags take.
#pragma once

#include <vector>

#include "media/art/canvas.h"

// Sprite numbers of the flag file (the flag maker's own, in scene3d/flags).
constexpr int ARTFLAGBASE = 501;
constexpr int ARTFLAGEMBLEMS = 500;
constexpr int ARTFLAGSIZE = 128;
constexpr int ARTFLAGFIRSTEMBLEM = 5;
constexpr int ARTFLAGLASTEMBLEM = 135;
// One past the last emblem.
constexpr int ARTFLAGCOUNT = ARTFLAGEMBLEMS + ARTFLAGLASTEMBLEM + 1;

// Picture k of the flag file (ARTFLAGSIZE square, top row first).
canvas flagpicture(int k);

// Writes flag.trs into folder: the composed flags' places (sprites 1..500)
// keep raw pixels so that the flags can be painted into them at start; the
// byte count, or -1 with a message on standard error.
long long writeflagfile(const char *folder, long long *sprites);
