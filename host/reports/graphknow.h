// Who may see whose history graphs.
#pragma once

// Every nation 5..499 on the nation's team, the nation itself included,
// learns the other nation's (-1: every nation's) graphs of the group up to
// the turn.
void setteamgraphknow(int nation, int other, int turn, int group);
