#include "gui/keys.h"

#include "runtime/platform.h"

// Until the window's input loop exists, the buffer is always empty.
int getkey()
{
    return 0;
}

void tievt()
{
}

void waitnokey()
{
    while (getkey() != 0) {
        mysleep(1);
        tievt();
    }
}
