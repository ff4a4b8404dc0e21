// Battle replay files of the host step, kept in the temporary folder as
// "<battle>_<turn>.vcr" until they are appended to the turn files.
#pragma once

// Removes every replay file of the temporary folder; the number removed.
int clearvcrfiles();
