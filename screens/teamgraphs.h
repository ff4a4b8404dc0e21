// What a whole team learns of another nation's score graphs at once.
#pragma once

// Every nation 5..499 on the nation's team, the nation itself included,
// learns the graphs of `of` (-1 every nation) in the group up to the turn.
void setteamgraphknow(int nation, int of, int turn, int group);
