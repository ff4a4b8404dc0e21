#include "world/orders/comsel.h"

#include <cstring>

int32_t comsel[MAXCOMSEL];
int32_t unitsel[MAXCOMSEL];

void clearcomsel()
{
    // All bytes 255 reads as -1 in every entry: both lists end at once.
    memset(comsel, 255, sizeof comsel);
    memset(unitsel, 255, sizeof unitsel);
}
