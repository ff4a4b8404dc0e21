// The stored pretender designs of the "newlords" folder, as the network
// set-up screen picks one for a nation.
#pragma once

// 1 when a stored design exists for the nation (role: 0 any, 1 a
// pretender, 2 a disciple; designs do not record it yet, so any fits).
int hasdesign(int nation, int role);
// Picks a stored design of the nation: its slot, -1 when none or
// cancelled; the design's name into name.
int browsepretenders(int nation, int role, const char *title, char *name, int size);
