// What the order texts need of the fort table: a fort type's name, how long
// it takes to build, and which fort a nation would build in a province.
#pragma once

// The fort type's name, "" outside 0..49.
const char *fortname(int fort);
// Months of work a fort type takes, 0 outside 0..49.
int fortbuildtime(int fort);
// The fort type the nation builds in the province.
int nationforttype(int nation, int lnr);
