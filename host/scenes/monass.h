// Monsters sent against a commander in a small battle.
#pragma once

constexpr int PLACE_UNIQUEHOLD = -25;  // unique attackers wait here after their attack

// Sends count monsters of the type (a negative type is a horror code: -1
// lesser or better, -2 greater or better, -3 doom) of the attacker nation
// against the commander, in the scene of the scene kind; with a text, it
// opens the victim's report. The battle's castle mode is batparam. The
// battle is fought in province record 0 and reported as the victim's
// province; record 0 is empty afterwards. The result is not used.
int monass(int cnr, int mnr, int count, const char *text, int attnation, int batparam, int scene);
