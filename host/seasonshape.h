// The forms a unit takes by the season and the land it stands in.
#pragma once

// Changes a living unit to the form the season, dominion, water or land and
// home province call for.
void seasonshape(int unr);
