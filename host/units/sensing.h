// What a nation holds: the strength of its armies on the map and the first
// orders of newly recruited mages. (The astral cord of a scrying mage is in
// host/rituals/astralcord.h.)
#pragma once

// The gold upkeep of the nation's living units standing in provinces, by 15.
int nationarmystr(int nation);
// Commanders the nation recruited this turn lose their mark; with automatic
// orders on, those that research and stand by their own laboratory start
// researching.
void autoorder(int nation);
