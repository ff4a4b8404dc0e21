// Monsters sent against a commander in a small battle.
#pragma once

// Sends count monsters of the type (or a horror code) against the
// commander; the result is not used.
int monass(int cnr, int mnr, int count, const char *text, int attnation, int batparam, int scene);
