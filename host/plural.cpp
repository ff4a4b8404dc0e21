/*
 * Answers null for every name, whatever buffer the caller passes.
 */
#include "host/plural.h"

char *pluralname(int, const char *, char *)
{
    return nullptr;
}
