// Screens the battle view opens that have their own homes to come: the
// spell card. Until each is built it is a box
// with its title, the thing's name and "Exit", so the view's roads to them
// work and can be tested.
#pragma once

// The card of a spell.
void spellcardbox(int snr);
