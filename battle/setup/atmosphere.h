// The atmosphere of the battle view: fog, sky and the colour of the battle
// log's text, from the special place, the plane, the darkness, the weather
// and the enchantments of the battle province. The frame loop applies it.
#pragma once

// Sky kinds of the battle view.
enum : int {
    sky_day = 0,
    sky_daybright = 1,
    sky_cold = 2,
    sky_coldgrey = 3,
    sky_scene = 4,
    sky_void = 5,
    sky_nexus = 6,
    sky_arena = 7,
    sky_inferno = 8,
    sky_kokytos = 9,
    sky_ownfog = 10,
    sky_dark = 11,
    sky_doom = 12,
    sky_green = 13,
};

struct batatmosrec {
    int fogon;
    float fogdensity;       // fog is always linear
    float fogstart, fogend;
    float fogcol[4];        // also the clear colour of the view
    float wobbleamp;        // the fog end swings by this much
    int wobbleperiod;       // over this many frames
    int skykind;
    int skyfog;             // 1 drawn through the fog, -1 not
    float skytint[4];
};

extern batatmosrec batatmos;
extern float batlogcolor[3];
// The battle view shows only the scene's tiles and objects.
extern int groundhidden;
// The battle view's edit mode: the atmosphere is left as the editor set it.
extern int editmode;

// Sets the atmosphere for the battle in province lnr.
void udb(int lnr);
