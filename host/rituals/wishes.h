// Granting a wish at host time: the kind and value the order carries
// (wishparse.h) are carried out for the casting commander.
#pragma once

// Carries out the commander's wish and writes its lines into the ritual
// message (-1 none). A commander outside the table stops the program
// ("fulfilwish: bad cnr").
void fulfilwish(int cnr, int msgslot);
