/*
 * Builds a section heading from two nested sub-boxes: the inner one holds the centred text, the
 * outer one is left for the caller to fill and close. The plain form formats its text and goes
 * through the tooltip form with an empty tip.
 */
#include "screens/dialogs/headings.h"

#include <cstdarg>
#include <cstdio>

#include "gui/box/builders.h"
#include "gui/box/items.h"
#include "gui/box/text.h"
#include "gui/layout/slots.h"

void guiheading(const char *fmt, ...)
{
    char text[1000];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(text, sizeof text, fmt ? fmt : "", ap);
    va_end(ap);
    // The finished text is passed as a plain string, so a percent sign in it is not formatted
    // twice.
    guiheadingtip(text, "%s", "");
}

void guiheadingtip(const char *heading, const char *fmt, ...)
{
    char tip[1000];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(tip, sizeof tip, fmt ? fmt : "", ap);
    va_end(ap);
    startsubbox(1);
    startsubbox(2);
    boxcontrol(item_aligncentre);
    boxvspace(2);
    boxtextcolstr(0, 1, 1, 1, 0.55f, heading ? heading : "");
    if (tip[0]) boxtooltipstr(tip);
    boxcontrol(item_alignleft);
    // The outer section stays open: the caller's lines go under the heading.
    endsubbox();
}
