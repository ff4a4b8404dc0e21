#include "world/names.h"

void setfixednames()
{
    // No monster type carries a fixed name yet.
}
