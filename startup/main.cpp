// The program's entry.
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/threads.h"
#include "startup/cmdline.h"
#include "startup/exit.h"
#include "startup/startcheck.h"

int main(int argc, char **argv)
{
    // First, so that an end from any other thread is known as such.
    markmainthread();
    checkrandtab("main");
    // Nothing is logged unless the command line asks for it.
    debuglevel = 0;
    initgamernd();
    initrnd();
    parsecommandline(argc, argv);
    fatalerror("");
    return 0;
}
