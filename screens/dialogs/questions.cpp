/*
 * Asks the player something in a modal box and returns the answer as a number. Each question
 * rebuilds its box on every pass and loops until a result matches a choice it offers, so stray
 * results merely redraw it. The string question also edits the caller's buffer, and in text-only
 * mode it is handed to textask instead.
 */
#include "screens/dialogs/questions.h"

#include <algorithm>

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/controls/controls.h"
#include "gui/dialogs/textroad.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "world/game/settings.h"

int confirmbox(const char *question)
{
    // A question that must be clicked: no key answers it by accident while
    // the player is still typing on the screen below.
    for (;;) {
        clearbox();
        boxtitle("Confirm");
        boxtext(0, "%s", question ? question : "");
        boxvspace(4);
        boxtext(1, "Yes");
        boxtext(2, "Cancel");
        showbox(-1, -1);
        const int r = modechange(1, 0);
        if (r == 1) return 1;
        if (r == 2) return 0;
    }
}

// Returns 1 to 3 for the answers and 9 for Cancel. An empty second or third answer gets no button,
// yet the others keep their numbers: with only the first and third given, the results are 1 and 3.
int askbox(const char *title, const char *text, const char *answer1, const char *answer2, const char *answer3,
           int cancel)
{
    for (;;) {
        clearbox();
        boxtitle("%s", title ? title : "");
        boxtext(0, "%s", text ? text : "");
        boxtext(1, "%s", answer1 ? answer1 : "");
        if (answer2 && answer2[0]) boxtext(2, "%s", answer2);
        if (answer3 && answer3[0]) boxtext(3, "%s", answer3);
        if (cancel) {
            boxvspace(5);
            boxtext(9, "Cancel");
        }
        showbox(-1, -1);
        const int r = modechange(1, 0);
        if (r == 1) return 1;
        // The conditions repeat those that showed the buttons, so an answer not on offer is never
        // returned.
        if (r == 2 && answer2 && answer2[0]) return 2;
        if (r == 3 && answer3 && answer3[0]) return 3;
        if (r == 9 && cancel) return 9;
    }
}

int askstringbox(const char *title, char *buf, int size, int cancel, int keepasking)
{
    if (!buf || size < 1) return 0;
    // The field is limited to 43 even when the caller's buffer is larger.
    const int cap = std::min(size, 43);
    if (settings.textonly) return textask(title ? title : "", buf, cap);
    for (;;) {
        clearbox();
        boxtitle("%s", title ? title : "");
        // The field shares result 1 with Ok, so entering the text and clicking Ok end the same
        // way.
        boxinput(buf, cap, 1, -1, "%s", "");
        boxvspace(3);
        boxtext(1, "Ok");
        if (cancel) boxtext(2, "Cancel");
        showbox(-1, -1);
        const int r = modechange(1, 0);
        if (r == 1) return 1;
        if (r == 2 && cancel) {
            // Cancel empties the buffer, so the text it held before the call is lost.
            buf[0] = 0;
            return 0;
        }
        // Without keepasking, any other result returns -1 and the buffer is not cleared.
        if (!keepasking) return -1;
    }
}
