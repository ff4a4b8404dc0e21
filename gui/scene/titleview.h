// The title view behind the main menu, the credits and the tools: a random
// province in 3D with trees, sometimes a fort, weather and water, flown
// over by a camera along a random path. The graphics benchmark shows the
// same view with repeatable choices.
#pragma once

#include <cstdint>

struct introwayrec {
    float x, y, z;
    float pitch, yaw, roll;
};
struct intropathrec {
    introwayrec way[8];  // four flights: 0 to 1, 2 to 3, 4 to 5, 6 to 7
    int flights;         // 4 once the path is set
    int start;           // first way point of the current flight
    float progress;      // 0..1 within the flight
};
extern intropathrec intropath;

// 1 or 2 while the benchmark shows its first or second scene, else 0.
extern int benchscene;
// Set by the credits screen while it runs.
extern int creditsrunning;

void RandomizeLand(int p);
void setintropath(int kind, uint64_t terrain);
void followintropath(float t);
void resetintropath();
void placeweather(int ms);
void drawwater(float level);
// The mode change into the title view: the province, its ground, fort,
// colours, path, atmosphere and weather.
void entertitleview();
