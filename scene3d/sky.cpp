#include "scene3d/sky.h"

// Homes of the sky box and the nebula: no picture is loaded yet.
void setskyboxdirs(const char *, const char *, const char *) {}
void DrawSkybox(int, float, float, float, float) {}
void drawnebula(float, float) {}
void animnebula(float) {}
