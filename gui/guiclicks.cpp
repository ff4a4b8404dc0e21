/*
 * Holds the shared GUI switches; each setter overwrites all three of its slots at once.
 */
#include "gui/guiclicks.h"

guiswitches guisw = {{-1, -1, -1}, {0, 0, 0}, 1, 0, 0};

void setguiclicks(int a, int b, int c)
{
    guisw.clicks[0] = a;
    guisw.clicks[1] = b;
    guisw.clicks[2] = c;
}

void setguiclickvol(int a, int b, int c)
{
    guisw.clickvol[0] = a;
    guisw.clickvol[1] = b;
    guisw.clickvol[2] = c;
}
