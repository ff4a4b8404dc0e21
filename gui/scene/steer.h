// Steering the 3D view's camera: the battle camera by the held keys and the
// first game pad with momentum, kept above the ground and near the
// battlefield; where a window pixel's ray meets the ground; and the ground
// rectangle the view can see.
#pragma once

// The last frame's motion along x, y and z.
struct cammotionrec {
    float dx, dy, dz;
    int shaketimer;  // ms to the next jolt of a camera shake
};
extern cammotionrec cammotion;

constexpr float EYEHEIGHT = 6;

void keycamera(float t);
enum class camkey;
// Whether a free-camera key is held, by the key state of the event pump.
int freecamkeys(camkey k, int fixedkeys);
// Moves the camera and applies the limits; the resulting eye offset.
float movecamera(float dx, float dy, float dz);
// Where the ray through window pixel (sx, sy) meets the plane y = h, under
// the current matrices; the unprojection's status.
int screen2world(float sx, float sy, float h, float *outx, float *outz);
// The same from given matrices, for tests and for callers that hold them.
int screen2worldwith(const double model[16], const double proj[16], const int view[4], float sx, float sy,
                     float h, float *outx, float *outz);
void viewbounds(float hlow, float hhigh);
void viewboundswith(const double model[16], const double proj[16], const int view[4], float hlow, float hhigh);
void clampviewbounds();
float clampbattlex(float x, float z);
