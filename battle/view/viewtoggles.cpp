#include "battle/view/viewtoggles.h"

bvcamsnaprec bvcamsnap = {0, 0};

bvviewrec bvview = {1, 0, 0, 0, 0, -1, -1, {0, 0, 0}, -1, 0, 0, 0};

void resetbvview() { bvview = bvviewrec{1, 0, 0, 0, 0, -1, -1, {0, 0, 0}, -1, 0, 0, 0}; }

void setanimclock(int ms)
{
    bvview.animticks = ms;
    bvview.animframe = (ms / 256) & 3;
    const int t = ms & 2047;
    bvview.animwave = t < 1024 ? t / 1024.0f : (2048 - t) / 1024.0f;
}

void stopcamdrift()
{
    bvview.camvel[0] = bvview.camvel[1] = bvview.camvel[2] = 0;
    bvview.lastwheel = -1;
}
