// The battle log over the battle view: the newest lines of the log in the
// lower left corner, as many levels as the player chose.
#pragma once

// The highest log level the overlay shows at the chosen view (batlogshow):
// 1 basic, 2 standard, 3 detailed, 4 very detailed.
int batloglevel();
// Adds the overlay's gui areas for this frame; the lines drawn.
int drawbatlog();
