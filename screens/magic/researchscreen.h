// The research screen: the schools' levels and progress and the research
// queue the player builds and trims.
#pragma once

// "Magic Research" for the nation; returns when it is left. A nation past
// the table ends the program ("viewresearch: bad player").
void viewresearch(int nation);
