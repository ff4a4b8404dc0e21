// Floating texts: numbers and words that rise above units in the battle view.
#pragma once

// The amount as a number rising from just above the unit.
void floattext_points(int unr, int amount);
// A text rising from just above the unit in the colour (r, g, b), shown for
// life seconds and fading by decay.
void floattext_unit(int unr, float r, float g, float b, float life, float decay, const char *text);
