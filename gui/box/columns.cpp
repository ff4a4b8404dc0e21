/*
 * Switches the column mode that later texts read; each switch restarts at column 0, and ending it
 * closes the open line.
 */
#include "gui/box/columns.h"

#include "gui/box/builders.h"
#include "gui/box/items.h"

void setcolumns(int n, float width)
{
    textcolumns.count = n;
    textcolumns.counter = 0;
    textcolumns.width = width;
    textcolumns.rightalign = 0;
}

void setcolumnsalt(int n, float width)
{
    setcolumns(n, width);
    textcolumns.rightalign = 1;
}

void endcolumns()
{
    setnewlinemode(1);
    textcolumns = textcolumnrec{};
}
