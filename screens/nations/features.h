// The nation description box: a nation's story and features, its scales,
// blessings and buildings, the god it worships, and rows of the commanders,
// units and sites it starts with, each of which opens its own box.
#pragma once

// Answers of the description box.
constexpr int NF_CANCEL = 0, NF_OK = 1, NF_RANDOM = 2;

// Shows the nation's description until it is left: NF_OK for "Ok" (or
// Enter), NF_RANDOM for the key R, NF_CANCEL for "Cancel" (offered with
// withcancel). showworship adds the line of the god the nation worships.
// A bad nation answers NF_CANCEL at once.
int nationfeatures(int nation, int showworship, int withcancel);
// Builds the box of nationfeatures without waiting for an answer.
void nationfeaturesbox(int nation, int showworship, int withcancel);

// The nation's special recruitment notes, in the order the box shows them
// (at most max): how many were written into notes.
int specialrecnotes(int nation, const char **notes, int max);
// The box's width for a description of desclen characters, and into lower
// (when given) how much its texts shrink: a long description gets a wider
// box and smaller letters, never wider than the screen allows.
float featboxwidth(int desclen, float *lower);
