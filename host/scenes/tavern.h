// Where a covert attack finds its victim: the tavern, the courtyard, his
// bedroom, the library ... with the scene's map and scene flags for the
// battle that follows.
#pragma once

// Scene flags (the battle's encounter-map flags): 1 indoors but the
// courtyard, 2 night, 4 the bedroom, 8 indoors (mount groups are split), 16
// a thinly peopled province.
constexpr int SCENE_INDOORS = 1, SCENE_NIGHT = 2, SCENE_BEDROOM = 4, SCENE_SPLITMOUNTS = 8, SCENE_THINLAND = 16;

// The scenes, by number.
enum scenekind {
    scene_tavern = 1,
    scene_courtyard = 2,
    scene_outside = 3,
    scene_bedroom = 4,
    scene_library = 5,
    scene_house = 6,
    scene_sumcircle = 7,
    scene_ritchamber = 8,
    scene_ruins = 9,
};

constexpr int SCENETEXTLEN = 200;
// The text of the current scene ("while ... was ..."), empty for none.
extern char scenetext[SCENETEXTLEN];

// The scene map of a scene 1..9, "" for one in the open.
const char *scenemap(int scene);

// Picks the place of the attack on the victim (kind: 0 any, 1 not in a
// bedroom, 2 outside, 4 neither tavern nor bedroom, 5 a house, 6 and 7 the
// summoning circle), sets the battle's scene map and flags and writes the
// scene's text into out (at most len bytes, may be null): 1, -1 without a
// victim, -2 when the victim's unit is missing or dead.
int tavernscene(int attacker, int victim, int kind, char *out, int len);
