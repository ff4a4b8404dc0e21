// What the battle run asks of the battle view: one frame of the view, the
// frame time of the frame-rate setting, and the camera reset.
#pragma once

// One step of the battle view while a battle is shown.
void batviewframe();
// Milliseconds one frame takes at the frame-rate setting.
int bv_speedms();
// Puts the battle camera back to its start.
void batcamreset();
// The banner before a watched battle: 0 cancel, 1 start, 2 start paused.
int getreadymessage(int defender, int attacker, int spec, int farkill);
