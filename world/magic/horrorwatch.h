// How closely the horrors of the void watch the world: the nearer the
// game's last turn, or with the astral corruption in play, the more often
// they come.
#pragma once

// How closely horrors watch the world: 1, 5, 10 or 20.
int horrorfactor();
