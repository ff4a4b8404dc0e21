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
// A small field of battle: two nations of different eras facing each other
// (armoured foot, cavalry, archers, a mage and a summoned beast), drawn at
// twice their size on grass.
canvas battlescene(const std::vector<rowowner> &own, const std::vector<canvas> &mon);
// A commander's picture as the unit box frames it.
canvas commanderbox(const std::vector<rowowner> &own, const std::vector<canvas> &mon);
