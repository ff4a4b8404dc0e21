#include "screens/dialogs/textpages.h"

#include "runtime/log.h"

// Home of the shortcut pages, which come with the small dialogs of the
// player's screens: until then asking for one shows nothing.
void textpages(int page)
{
    dbg("textpages: page %d is not written yet\n", page);
}
