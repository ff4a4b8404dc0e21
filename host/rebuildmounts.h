// The mount-group member lists are not saved; every loader rebuilds them
// from the units' masters once the units are read.
#pragma once

void rebuildmounts();
