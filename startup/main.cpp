// The program's entry.
#include "startup/exit.h"
#include "runtime/log.h"

int main(int, char **)
{
    debuglevel = 0;
    fatalerror("");
    return 0;
}
