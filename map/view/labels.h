// Short floating texts on the world map: each sits at a picture point of a
// plane, drifts, fades and disappears. Never saved.
#pragma once

#include <array>

constexpr int MAXLABELS = 1000;
constexpr int LABELTEXTLEN = 16;  // 15 characters shown

struct maplabel {
    int plane;
    float x, y;    // picture pixels
    float size;    // text height in picture pixels
    float speed;   // change of y per second
    float r, g, b;
    float life;    // remaining life, also the text's alpha
    float fade;    // life lost per second
    char text[LABELTEXTLEN];  // empty marks a free entry
};

struct labeltable {
    std::array<maplabel, MAXLABELS> l;
    int highest = -1;
};
extern labeltable maplabels;

// The entry's index, or -1 for a negative plane or a full table.
int AddMapText(int plane, float x, float y, float size, float speed, float r, float g, float b, float life,
               float fade, const char *text);
// At the province's marker on its plane; -1 for a province outside 1..1989
// or on no plane.
int AddProvMapText(int lnr, float size, float speed, float r, float g, float b, float life, float fade,
                   const char *text);
// Advances every label by dt seconds; a label whose life runs out is freed.
void tickmaplabels(float dt);
// Frees every label.
void clearmaplabels();
