// How far a province lies from the land of a nation's team.
#pragma once

// The province itself when its owner is on the nation's team; else, with
// steps above 0, the first team province found going depth first through
// its neighbours (never across an impassable border), -1 when none. Below
// 100 the search keeps to provinces of the kind (sea or land) it comes from
// and goes steps deep; from 100 on the first step may change kind and the
// search goes on from there with steps - 101.
int nearteamland(int nation, int lnr, int steps);
