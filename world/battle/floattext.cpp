#include "world/battle/floattext.h"

// The texts are drawn by the battle view; until it is there nothing shows.
void floattext_points(int, int)
{
}

void floattext_unit(int, float, float, float, float, float, const char *) {}

void floattext_damage(float, float, int, int64_t) {}
void floattext_follow(int, float, float, float, float, float, float, float, int, const char *) {}
