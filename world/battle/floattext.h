// Floating texts: numbers and words that rise above units in the battle view.
// The battle rules start them; the battle view (battle/view/floattext.h)
// keeps, ages and draws them, and refuses them while no battle is shown.
#pragma once

#include <cstdint>

// Whether texts are being taken at all (a battle shown with them on):
// where a text costs work before it is started, the rules ask first.
bool floattextsopen();
// The amount as a number rising from just above the unit.
void floattext_points(int unr, int amount);
// A text rising from just above the unit in the colour (r, g, b), shown for
// life seconds and fading by decay.
void floattext_unit(int unr, float r, float g, float b, float life, float decay, const char *text);
// Damage dealt on the square at world (x, z); nothing for 0. Hit flags with
// bit 34 show it paler.
void floattext_damage(float x, float z, int amount, int64_t hitflags);
// A text tied to the unit that goes when the unit's action ends (the spell
// it prepares).
void floattext_follow(int unr, float vx, float vy, float r, float g, float b, float life, float decay,
                      int flags, const char *text);
