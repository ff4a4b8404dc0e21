// Flying the 3D camera freely with keys and the mouse: along and across the
// view, turning, raising and lowering the eye, looking around by dragging,
// with a gentle bob. Everything acts on the camera record of the 3D view.
#pragma once

// What the free camera asks of the held keys. With fixed keys the window
// layer answers for "w", "s", "a", "d", "+" and "-"; otherwise for the
// keys the camera is bound to.
enum class camkey { forward, back, left, right, turnleft, turnright, up, down };
// Filled by the window layer, which owns the key state; null: no key held.
extern int (*freecamkeyheld)(camkey k, int fixedkeys);

struct freecamrec {
    float speed = 25;       // units a second
    float bob = 0;          // amplitude of the eye's sway
    float yofs = 0, zofs = 0;  // the offsets last given
    int lastx = -1, lasty = -1;  // the last mouse point; -1: none
    float lookx = 0, looky = 0;  // smoothed look speeds, degrees a second
    float driftx = 0, drifty = 0;
    float phase = 0;        // of the bob
};
extern freecamrec freecam;

void setfreecam(float yofs, float zofs, float speed, float bob);
// Moves the camera there; yaw -9999 keeps the angles.
void placefreecam(float x, float y, float z, float yaw);
void steerfreecam(int fixedkeys, float dt);
// Kind 0 drags to look (buttons 2) or drift (buttons 4); 1 follows the
// mouse while buttons 2 is held; 2 reads a mouse re-centred each frame.
void mousefreecam(int kind, int mx, int my, int buttons, float dt);
// A component of the view direction: 0 x, 1 y, 2 z.
float freecamdir(int axis);
// The camera's yaw brought into -180..180 by whole turns.
float wrapyaw();
