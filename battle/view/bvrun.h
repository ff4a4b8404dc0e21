// What the battle run asks of the battle view: one frame of the view, the
// frame time of the frame-rate setting, the camera reset and the banner
// before a watched battle.
//
// The view itself lives with the screens, above the battle code: when the
// window opens it fills the hooks below. Without a window (hosting, the
// headless tests) they stay empty and each call does the least: no frame is
// drawn, there is no camera to reset and the banner starts the battle at
// once.
#pragma once

struct bvhookrec {
    void (*frame)();
    void (*camreset)();
    int (*getready)(int defender, int attacker, int spec, int farkill);
};
extern bvhookrec bvhooks;

// One step of the battle view while a battle is shown.
void batviewframe();
// Milliseconds one frame takes at the frame-rate setting: 1000 / the
// frames a second allowed, a limit of 1 or less taken as 1.
int bv_speedms();
// Puts the battle camera back to its start.
void batcamreset();
// The banner before a watched battle: 0 cancel, 1 start, 2 start paused.
int getreadymessage(int defender, int attacker, int spec, int farkill);
