// Weather particles: rain, snow and drifting motes in the 3D views. One pool
// of one kind at a time, spawned in boxes around the camera, drifting at a
// fixed velocity and expiring after a lifetime. Cosmetic.
#pragma once

constexpr int MAXWEATHER = 25000;
constexpr float weather_forever = 99999.0f;

struct weatherpart {
    float x, y, z;
    float spin1;  // tumbling about the x axis, degrees
    float spin2;  // tumbling about the vertical axis, degrees
    float life;   // 0 or less: free
};

struct weatherkindrec {
    int file, sprite;
    int tumble;        // on exactly for sprite 73
    float dx, dy, dz;  // drift; dz is kept without effect
    float life;        // lifetime of new particles
    int still;         // no drift and endless life: never moved or aged
};

extern weatherpart weather[MAXWEATHER];
extern int hweather;       // highest slot in use, -1 empty
extern int weathercursor;  // first slot worth searching
extern weatherkindrec weatherkind;

void clearweather();
void setweathertype(int file, int sprite, float dx, float dy, float dz, float life);
void spawnweather(int count, float x, float y, float z, float wx, float wy, float wz);
int newweather(float x, float y, float z);
void killweather(int slot);
// Frees every particle below the ground; answers how many.
int cullweather();
void moveweather(float dt);
void drawweather();
// Whether a particle at depth z is drawn with the camera at cz and fog end f.
inline bool weathershows(float z, float cz, float f) { return cz - f / 2 < z && z < cz; }
