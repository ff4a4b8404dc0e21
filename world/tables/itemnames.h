// What other screens and rules need of a magic item by its number.
#pragma once

// The item's name, "" for a number outside the table or an empty row.
const char *itemname(int inr);
