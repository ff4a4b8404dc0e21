// The program's entry.
#include "runtime/platform.h"
#include "runtime/threads.h"
#include "runtime/exit.h"
#include "startup/startup.h"

// Before any other constructor touches the tables.
__attribute__((constructor(101))) static void earlytables()
{
    hugetables();
}

int main(int argc, char **argv)
{
    // First, so that an end from any other thread is known as such.
    markmainthread();
    SDL_main(argc, argv);
    // The start routine had nothing more to do: the orderly quit cleans up.
    fatalerror("");
    return 0;
}
