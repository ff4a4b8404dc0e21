// Homes of the shared questions, floating message and headings, which come
// with the small dialogs of the player's screens. Until then each answers
// through the window toolkit's plain boxes, so that screens calling them
// work already.
#include <cstdarg>
#include <cstdio>

#include "gui/box/text.h"
#include "gui/dialogs/prompts.h"
#include "gui/layout/slots.h"
#include "runtime/log.h"
#include "screens/dialogs/flash.h"
#include "screens/dialogs/headings.h"
#include "screens/dialogs/questions.h"

int confirmbox(const char *question)
{
    return confirm("%s", question ? question : "") == 1 ? 1 : 0;
}

int askbox(const char *title, const char *text, const char *answer1, const char *answer2, const char *answer3,
           int cancel)
{
    // Two answers at most until the real box: the third stands in for an
    // empty second.
    const bool second = answer2 && answer2[0];
    const char *other = second ? answer2 : answer3;
    int r = askchoice2(title, text, answer1, other ? other : "", cancel, 0, 0);
    if (r == 1)
        return 1;
    if (r == 2)
        return second ? 2 : 3;
    return 9;
}

int askstringbox(const char *title, char *buf, int size, int cancel, int keepasking)
{
    (void)keepasking;
    return askstring(title, buf, size < 43 ? size : 43, cancel);
}

void flashmessage(int sound, const char *fmt, ...)
{
    char text[1000];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    dbg("flashmessage (%d): %s\n", sound, text);
}

void drawflashmessage() {}

void guiheading(const char *fmt, ...)
{
    char text[1000];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    guiheadingtip(text, "%s", "");
}

void guiheadingtip(const char *heading, const char *fmt, ...)
{
    (void)fmt;
    startsubbox(1);
    boxtextstr(-1, heading ? heading : "");
}
