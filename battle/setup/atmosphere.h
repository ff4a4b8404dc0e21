// The atmosphere of the battle view: fog, sky and the colour of the battle
// log's text, from the special place, the plane, the darkness, the weather
// and the enchantments of the battle province. The frame loop applies it.
// Whether the field lies in fog is also a rule of the battle (clouds hold
// longer in fog), so the battle keeps that answer of its own, apart from
// the look the view draws and the view may change (a flash lights the fog).
#pragma once

#include "scene3d/view/scene.h"

extern float batlogcolor[3];
// The battle view's edit mode: the atmosphere is left as the editor set it.
extern int editmode;

// Whether the battle's field lies in fog: the battle's own answer, written
// only by udb and udbtick, read by the cloud thinning.
extern int batfogon;

// Sets the atmosphere for the battle in province lnr, the look and the
// battle's fog; on the thread that draws, or while no battle thread runs.
void udb(int lnr);
// The same asked by the battle's ticks: the battle's fog at once, the look
// left for the view to take with takebatlook. The caller holds batmutex.
void udbtick(int lnr);
// The look the battle's ticks left, applied on the thread that draws (with
// its own view distance); nothing when none is waiting. The caller holds
// batmutex.
void takebatlook();
