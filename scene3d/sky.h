// The sky box behind the 3D views and the nebula behind the menus. Their
// pictures come with the media on the window; until then no folder holds a
// sky and nothing is drawn.
#pragma once

// The folders searched in turn for sky box pictures.
void setskyboxdirs(const char *dir1, const char *dir2, const char *dir3);
// Draws the sky of that kind around the camera, tinted.
void DrawSkybox(int skykind, float horizon, float r, float g, float b);
// The menu nebula at its two phases, and its animation step.
void drawnebula(float phase1, float phase2);
void animnebula(float ms);
