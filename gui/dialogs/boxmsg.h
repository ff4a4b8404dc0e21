// The window's message boxes: the box behind the door that every floor calls
// (boxmsg, boxmsgc in runtime/boxmsg.h), its time-out, and the boxes only
// the screens call. Main thread only.
#pragma once

#include "runtime/boxmsg.h"

// Milliseconds after which the next boxmsg or boxmsgc closes by itself; 0
// none. Every boxmsg and boxmsgc puts it back to 0.
extern int boxtimeout;
void setboxtimeout(int seconds);

// Hangs the window's message box on the door; the program calls it once at
// start-up, before anything may show a message.
void dialogsstart();
// What the door calls: the box of boxmsg (leftalign 0) or boxmsgc (1). In
// text-only mode the text on standard output.
int windowboxmsg(const char *text, int leftalign);
