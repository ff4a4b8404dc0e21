#include "host/pillage.h"


int unitpillstr(int)
{
    return 0;
}
