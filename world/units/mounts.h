// Mount groups: a leader (the rider, link -2) and up to four members (its
// mounts and co-riders) linked to it. The leader's member list is not saved:
// -1 in its first entry means not built yet, -2 built and empty.
#pragma once

// Rebuilds the leader's member list from the units linked to it, lowest unit
// numbers first. A unit that leads no group keeps -2 as its first entry. A
// unit linked to itself is a fatal unit error.
void relinkmounts(int leader);
// Rebuilds every member list; the loaders of the world, turn and replay
// files run it once the units are read.
void relinkallmounts();
// Builds the leader's member list when it is not built yet (first entry
// -1). A member stands for its leader.
void linkmounts_if(int unr);
