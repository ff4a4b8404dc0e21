/*
 * Overwrites percent signs in place, so the text keeps its length.
 */
#include "orders/textfix.h"

int stripformat(char *text)
{
    if (!text) return 0;
    int n = 0;
    for (char *p = text; *p; p++)
        if (*p == '%') {
            *p = ' ';
            n++;
        }
    return n;
}
