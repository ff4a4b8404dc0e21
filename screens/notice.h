// The fading notice over the GUI.
#pragma once

// Draws the notice while its time lasts; the time runs down by the frame
// loop's loop time. Until the information screens set notices, there is none.
void fadingnotice();
