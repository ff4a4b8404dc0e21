/*
 * Judges the seats of a game in set-up and puts the verdict into words. startcheck scans 500 seats
 * and then the tallies per team, and startchecktext maps the code it returns to the player's text.
 */
#include "net/server/setupcheck.h"

#include "runtime/exit.h"

int startcheck(const short *controller, const int *team, const int *role, int teamgame)
{
    int v = 0;
    for (int n = 0; n < 500; n++)
        if (controller[n] == 1) v = 1;
    if (!teamgame) return v;
    int gods[16] = {}, members[16] = {};
    for (int n = 0; n < 500; n++) {
        if (controller[n] <= 0) continue;
        // Tested before the value indexes the 16-slot tallies.
        if (team[n] > 15 || team[n] < 0) {
            fatalerror("bad team");
            return 0;
        }
        if (role[n] == 1 && team[n] == 0) v = -3;
        if (team[n] == 0) continue;
        members[team[n]]++;
        if (role[n] == 0) gods[team[n]]++;
    }
    // Later findings stand over earlier ones, team by team in order.
    for (int t = 1; t <= 15; t++) {
        // This overwrites whatever v held, even a 0 for no human.
        if (gods[t] > 1) v = -1;
        if (members[t] > 0 && gods[t] == 0) v = -2;
    }
    return v;
}

const char *startchecktext(int why)
{
    switch (why) {
    case -1: return "There can only be one pretender god per team.";
    case -2: return "There must be one pretender god per team.";
    case -3: return "Disciple players must be on a team.";
    case 0: return "At least one human player is required before starting the game.";
    }
    return "";
}
