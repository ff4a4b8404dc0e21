// Mount groups: a master unit with up to four members (its mount, riders).
#pragma once

// Rebuilds the member list of the unit's group when it is stale.
void linkmounts_if(int unr);
// Rebuilds the member list from the members' links, lowest unit numbers
// first; a unit that leads no group gets -2 as its first entry.
void buildmemberlist(int unr);
