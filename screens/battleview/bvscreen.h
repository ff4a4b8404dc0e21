// The battle viewer: the screen over the battle while it is fought or
// replayed, one frame per call of the battle run, with its speed buttons,
// effect icons, the log overlay, informational texts, keys and mouse.
#pragma once

// Hangs the view on the battle run's hooks (the window is open); nohooks
// takes them off again, and the battle runs unseen.
void batviewhooks();
void batviewnohooks();

// One step of the view: the animation clock, the scene, the screen, then
// the frame's 3D sprites are cleared and due battle sounds start.
void batviewframe_window();
// Builds the screen, runs one frame and acts on its id and the mouse;
// repeats while the battle is paused.
void batviewscreen();
// The texts of edit mode, the round and the developer coordinates.
void batviewinfo(int cx, int cy);
// The five speed buttons and the menu button.
void speedbuttons();
// The enchantments lying on the battle province as icons; how many.
int effecticons();
// Acts on an id of the viewer screen (its keys, buttons and icons) with the
// cursor square (cx, cy), -1 off the field.
void bvhandle(int id, int cx, int cy);

