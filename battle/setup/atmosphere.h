// The atmosphere of the battle view: fog, sky and the colour of the battle
// log's text, from the special place, the plane, the darkness, the weather
// and the enchantments of the battle province. The frame loop applies it.
#pragma once

#include "scene3d/view/scene.h"

extern float batlogcolor[3];
// The battle view's edit mode: the atmosphere is left as the editor set it.
extern int editmode;

// Sets the atmosphere for the battle in province lnr.
void udb(int lnr);
