/*
 * Puts a nation's controller value into words for display, and sorts turn message types into scout
 * reports and diplomatic messages.
 */
#include "world/nations/controller.h"

const char *controllertext(int controller)
{
    switch (controller) {
    case ctl_human: return "Human";
    case ctl_ai: return "AI";
    case ctl_defeated:
    case ctl_defeated2: return "Defeated";
    default: return "???";
    }
}

int isscoutmsg(int type)
{
    return type == mt_scout || type == mt_allyscout;
}

int isdiplomsg(int type)
{
    return type >= mt_firstdiplo && type != mt_free;
}
