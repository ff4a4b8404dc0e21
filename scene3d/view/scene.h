// The scene settings of the 3D view: fog, sky and water of the ground that
// is shown. The battle set-up fills them for the province and plane of the
// battle (or of the title view); the frame loop's scene drawing reads them.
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
    int water;              // -1 no water plane, 0 drawn without fog, above 0 through the fog
};

extern batatmosrec batatmos;
// The battle view shows only the scene's tiles and objects.
extern int groundhidden;
