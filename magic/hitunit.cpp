#include "magic/hitunit.h"


void hitunit(int, int, int, int, uint64_t, int, int, int)
{
    
}
