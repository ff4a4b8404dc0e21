/*
 * Holds the view's switches and camera state; resetbvview restores bvscene too, but leaves
 * bvcamsnap as it was.
 */
#include "battle/view/viewtoggles.h"

#include "battle/view/batscene.h"

bvcamsnaprec bvcamsnap = {0, 0};

bvviewrec bvview = {0, 0, 0, {0, 0, 0}, -1};

void resetbvview()
{
    bvview = bvviewrec{0, 0, 0, {0, 0, 0}, -1};
    bvscene = bvscenerec{1, 0, -1, -1};
}

void stopcamdrift()
{
    bvview.camvel[0] = bvview.camvel[1] = bvview.camvel[2] = 0;
    bvview.lastwheel = -1;
}
