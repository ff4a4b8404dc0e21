// The start and end of every recorded screen of the turn loop and the main
// menu, as the dialog records have them, in a file of its own: the box
// toolkit's item table and the world's item table share a name, so no test
// file sees both.
#pragma once

// The sprites, the fixed clock and seam, an empty box toolkit with the
// window's message box on the door, the mouse in the corner.
void screenrecstart();
// Stops the recording and empties the toolkit again.
void screenrecstop();
