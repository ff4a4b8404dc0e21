// Homes of the boxes the unit statistics box opens that come with the next
// information screens (the weapon and armour table and boxes, the detailed
// statistics and random magic, clouds and the battle log, the item box,
// the item transfer and equipping from the lab). Each shows its title,
// what it would show and "Exit", so every road of the box works and can
// be tested.
#pragma once

// Moves the item of the slot away (to another commander or the lab).
void giveitemhome(int unr, int slot);
// Equips the empty slot from the lab.
void equiphome(int unr, int slot);
