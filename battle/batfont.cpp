/*
 * Joins the data folder and font name in a fixed global buffer.
 */
#include "battle/batfont.h"

#include "runtime/platform.h"
#include "runtime/folders.h"

char batfontpath[2500];

void setbatfontpath()
{
    mystrcpy(batfontpath, datapath, sizeof batfontpath);
    mystrcat(batfontpath, "/guifont.ttf", sizeof batfontpath);
}
