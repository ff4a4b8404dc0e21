// The sprite files of creatures, items, weapons and the other sets, made
// from the game's own data as it is loaded, with their contact sheets and
// the two show pieces (a battle of two nations, a commander's portrait).
#pragma once

#include <vector>

#include "media/art/canvas.h"

// Who a monster row belongs to, read from the nations' lists: its nation
// (-1 none), whether a nation raises it as a commander, whether it is one
// of the pretender chassis.
struct rowowner {
    int nat = -1;
    bool commander = false;
    bool pretender = false;
};
std::vector<rowowner> monsterowners();

// The two pictures of every monster row, at the row's sprite numbers, with
// sprite 0 a plain figure: the whole monster.trs as pictures.
std::vector<canvas> monsterpictures(const std::vector<rowowner> &own);

// Writes monster.trs, item.trs, weapon.trs and the other sets into folder,
// and the contact sheets and show pieces into sheets (created when
// missing). Answers the number of files written, or -1 with a message on
// standard error. stats, when not null, gets the sprites and bytes written.
int makeartfiles(const char *folder, const char *sheets, long long *sprites, long long *bytes);

// The names of the sprite files made from sets (without ".trs").
const std::vector<const char *> &setfiles();

// A grid of pictures with each one's number under it, for a contact sheet.
canvas contactsheet(const std::vector<const canvas *> &pics, const std::vector<int> &numbers, int columns);
// Who stands in the show battle: of the first era and of the last, the
// nation that fields most of armoured foot, archers, horse and a mage
// (nat), those four rows of each (rows[side][kind], -1 none), and a
// summoned beast of no nation (-1 none).
struct battlecast {
    int nat[2] = {-1, -1};
    int rows[2][4] = {{-1, -1, -1, -1}, {-1, -1, -1, -1}};
    int beast = -1;
};
battlecast castbattle(const std::vector<rowowner> &own);
// Where figure i of a kind (0 foot, 1 archers, 2 horse, 3 mage) stands on a
// field of 320 x 200, its centre, for the left side or the right.
struct battleplacerec {
    int count, x, y, dx, dy;
};
inline constexpr battleplacerec battleplaces[4] = {{5, 110, 34, 3, 20}, {4, 62, 44, 3, 20}, {2, 96, 164, 34, 0}, {1, 20, 96, 0, 0}};
void battleplace(int kind, int i, bool left, int *x, int *y);
// A small field of battle: two nations of different eras facing each other
// (armoured foot, cavalry, archers, a mage and a summoned beast), drawn at
// twice their size on grass.
canvas battlescene(const std::vector<rowowner> &own, const std::vector<canvas> &mon);
// A commander's picture as the unit box frames it.
canvas commanderbox(const std::vector<rowowner> &own, const std::vector<canvas> &mon);
