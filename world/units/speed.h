// How fast a unit is: its combat speed (action points per battle round) and
// its map move (movement points per turn), alone and as part of a mount
// group, which goes at the pace of its slowest mount.
#pragma once

int getmaxap(int unr);
int getmountedmaxap(int unr);
int getbasicmapmove(int unr);
int getmapmove(int unr);
// Map-move penalty of the unit's armour.
int gmmap(int unr);
// Map move while flying, 0 when it cannot fly.
int flymapmove(int unr);
int mountflymapmove(int unr);
int getmountedmapmove(int unr);
