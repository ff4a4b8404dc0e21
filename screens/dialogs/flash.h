// The short message that floats over the screen for under two seconds.
#pragma once

#include "gui/dialogs/prompts.h"

// The message shown and the seconds it has left (0 or less: none).
struct flashmsgrec {
    char text[1000];
    float left;
};
extern flashmsgrec flashmsg;

// Shows the message and plays the sound (above 0); nothing in text-only
// mode.
void flashmessage(int sound, const char *fmt, ...) VRN_PFMT(2, 3);
// Draws and ages the message; the frame loop calls it once a frame.
void drawflashmessage();
