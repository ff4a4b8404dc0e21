// Pictures of drawn frames: a test setting read from the environment
// (VRN6_SHOTFRAME=N with VRN6_SHOTFILE=path) writes the Nth drawn frame of
// the run to a PNG file and then ends the program in order, so whole-program
// runs can be compared with reference pictures.
#pragma once

// Reads the setting; called once at start.
void shotfromenv();
// Called before each swap: counts drawn frames and takes the picture.
void shotbeforeswap();
// The next drawn frame goes to this PNG file (before its swap); the program
// goes on.
void shotnextframe(const char *path);
// The back buffer as a PNG file; 1 on success.
int savescreenshot(const char *path);
