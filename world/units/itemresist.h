// How well a worn item withstands blows meant to break it.
#pragma once

// The item's resistance against armour-breaking blows.
int itemresistance(int inr);
