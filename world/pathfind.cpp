/*
 * Holds the shared path tables and a set of path functions that answer 0 whatever they are given;
 * calcdist does nothing. No function here reads or writes the tables, which start as zeros.
 */
#include "world/pathfind.h"

std::array<int16_t, MAXLAND> move_pathdist;
std::array<int8_t, MAXLAND> move_pathdone;
std::array<int16_t, PATHLEN> move_path;

int osmc(int, int, int, int32_t)
{
    return 0;
}

int halfcost(int, int, int, int32_t)
{
    return 0;
}

void calcdist(int, int, int32_t, int)
{
    
}

int setdist(int, int, int32_t)
{
    return 0;
}

// Answers 0 and leaves both pointers unwritten, so the caller's variables keep the values they had
// before the call.
int findpath(int, int, int, int32_t, int *, int *)
{
    return 0;
}

int comfindpath(int, int, int, int32_t)
{
    return 0;
}

int pathisknown(int, int, int, int32_t)
{
    return 0;
}

int pathisknowncom(int, int, int, int32_t)
{
    return 0;
}

int canstep(int, int, int32_t)
{
    return 0;
}

int unitcanstep(int, int, int)
{
    return 0;
}

int32_t unitmovemask(int)
{
    return 0;
}

int pathsteps(int, int)
{
    return 0;
}

int pathstepsland(int, int)
{
    return 0;
}

int pathstepsnovoid(int, int)
{
    return 0;
}

int multimove(int, int, int, int)
{
    return 0;
}

int setmultimove(int, int, int, int)
{
    return 0;
}

int findgatesonpath(int, int, int, int *, int *)
{
    return 0;
}

int gatevisible(int, int)
{
    return 0;
}

int gatenbrs(int, int *, int *)
{
    return 0;
}
