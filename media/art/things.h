// The pictures of things a player meets beside creatures: magic items by
// slot and path, weapons by kind, and the small sets of the other sprite
// files (army standards, resources, minerals, trade goods, ships, debris,
// missiles, blasts, buildings, walls, terrain, ground, sites, rituals and
// the unit markers). Each is drawn from what it stands for and a fixed seed.
#pragma once

#include <string>
#include <vector>

#include "media/art/canvas.h"
#include "media/sprite/sprwrite.h"

// The picture of item row inr as the item table stands.
canvas drawitem(int inr);
// The picture of weapon row wnr as the weapon table stands.
canvas drawweapon(int wnr);

// The sets of the other sprite files, by the file's name ("army", "army2"
// .. "army15", "res", "mineral", "trade1", "ship", "debris", "bullets",
// "blast", "build", "walls", "terrain", "ground", "sites", "rituals",
// "unit1"): how many pictures the file holds, and picture k of it. A name
// that is not one of them holds 0.
int setcount(const char *file);
canvas drawsetpicture(const char *file, int k);
// The labels of a set's file: for "sites" label k (1..10) starts the icons
// of path k - 1, one for each site level; none for the other sets. The
// names live in the vector handed in.
std::vector<sprlabelrec> setlabels(const char *file, std::vector<std::string> &names);
