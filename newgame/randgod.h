// Random pretenders for nations whose god nobody designed.
#pragma once

// Makes a random pretender for the nation from its pretender choices and
// answers its commander, -1 when the nation offers none or the tables are
// full. The pretender stands nowhere until it is placed.
int randgod(int nation, int a, int b);
