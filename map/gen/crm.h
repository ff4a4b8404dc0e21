// The one entry through which the rest of the game asks for a random map:
// on the caller's thread (text-only mode, --nothread) or on the generator
// thread while the window shows the progress.
#pragma once

void CRM(const char *caption, const char *name, const char *folder, int width, int height, int provinces,
         float rugedness, float seapart, float mountpart, int progress, int rivers, int hwrap, int vwrap, int hills,
         float seasize, const char *blueprintpath, int cave);
// 1 once the generator thread has been started.
int mapgenstarted();
// The frame of the waiting box the caller shows while the generator thread
// works: set by the window's screens; the default only sleeps.
extern void (*crmwaitframe)(const char *caption);
