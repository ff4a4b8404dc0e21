#include "gui/keys.h"

// Until the window's input loop exists, the buffer is always empty.
int getkey()
{
    return 0;
}

void tievt()
{
}
