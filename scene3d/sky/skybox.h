// The sky box: a picture of the sky on three walls and a lid around the
// camera's eye (for very low horizons one upright panel in front of it),
// drawn first in the battle and title views.
#pragma once

// The picture of each sky kind of the scene settings.
const char *skypicture(int skykind);

// The folders searched in turn for sky pictures.
void setskyboxdirs(const char *dir1, const char *dir2, const char *dir3);
// Deletes the sky texture and forgets its picture.
void freeskybox();
// Draws the sky of the named picture, tinted; an empty name draws nothing.
void DrawSkybox(const char *picture, float horizon, float r, float g, float b);
void DrawSkybox2(const char *picture);

// The quads of the sky box as data: each turned by rot degrees about the
// vertical axis, four corners with their texture coordinates.
struct skyquad {
    float rot;
    float tc[4][2];
    float v[4][3];
};
// The quads for a horizon, view distance D and eye height E: their count.
int skyboxquads(float horizon, float D, float E, skyquad out[4]);
// The texture of the sky and the picture it was made from, for the tests.
unsigned skytexture();
const char *skytexname();
// How many times a picture was loaded.
extern int skyloads;
