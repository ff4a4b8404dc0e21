#include "battle/view/batlog.h"

// The log's lines and their overlay come with the battle view; until then a
// line is formatted nowhere.
void batlog(int, int, int, const char *, ...)
{
}
