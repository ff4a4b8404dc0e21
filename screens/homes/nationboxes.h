// The nation boxes of game creation that the network client opens: the
// nation's description and the picker of the nations to play.
#pragma once

#include <cstdint>

// The nation's description box; returns when closed.
void nationfeatures(int nation);
// "Select Your Nation(s)": the nations offered (flags per nation) and the
// chosen ones into chosen. 0 when the player cancelled.
int selectnations(const uint8_t *offered, uint8_t *chosen);
