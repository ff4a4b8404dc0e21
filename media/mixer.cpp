#include "media/mixer.h"

#include "runtime/log.h"

int mixerspread = 0;
int mastervol = 128;
int soundopen = 0;

// The mixer and its sample table come with the sound subsystem; until then
// no device is opened and the caller runs the game silent.
int sound_init(const char *, int mode, const char *, const char *, int, const char *, const char *)
{
    if (mode == 8) return 0;
    dbg("sound_init: no audio output in this build\n");
    return 0;
}

void setmastervol(int percent)
{
    int v = percent * 128 / 100;
    if (v < 1) v = 1;
    if (v > 128) v = 128;
    mastervol = v;
}
