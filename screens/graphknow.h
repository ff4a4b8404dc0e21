// Who may see whose history graphs.
#pragma once

// The nation's team learns the other nation's history graphs of the set.
void setteamgraphknow(int nation, int other, int set);
