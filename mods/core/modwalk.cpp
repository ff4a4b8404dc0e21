/*
 * Reports a row left open when modwalk meets another opening command.
 */
#include "mods/core/modwalk.h"

void modendfirst(const char *kind, const char *line)
{
    modfatal("You must end modding the %s before using a #new... or #select... command (%s)", kind, cutline(line));
}
