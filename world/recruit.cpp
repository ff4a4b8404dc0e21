#include "world/recruit.h"

// Until the recruitment lists land, no nation recruits anything.
int canrecruit(int, int, int)
{
    return 0;
}
