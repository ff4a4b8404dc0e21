// Mount groups: a master unit with up to four members (its mount, riders).
#pragma once

// Rebuilds the member list of the unit's group when it is stale.
void linkmounts_if(int unr);
