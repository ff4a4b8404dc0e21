/*
 * Builds the status page from the nation tables and the turn states. writestatushtml escapes the
 * game name, opens the page and walks the nations, and row adds one table line with the text
 * statetext picks. Nations that share a nationnr are listed together in one colour.
 */
#include "net/server/statuspage.h"

#include <cstdio>

#include "media/html/html.h"
#include "runtime/log.h"
#include "runtime/timestr.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"

namespace {

const char *statetext(int n, const int16_t *states)
{
    // The controller is looked at first, so an order state never shows for a computer or
    // eliminated nation.
    const int c = kingdom[n].controller;
    if (c == 2) return "AI";
    if (c == -1) return "Eliminated";
    if (states[n] == 1) return "Turn unfinished";
    if (states[n] == 2) return "Turn played";
    return "-";
}

void row(int n, const int16_t *states)
{
    char name[200], epithet[200];
    htmlescape(nation[n].name, name, sizeof name);
    htmlescape(nation[n].epithet, epithet, sizeof epithet);
    html_cell("%s, %s", name, epithet);
    html_cell("%s", statetext(n, states));
}

}  // namespace

void writestatushtml(const char *page, const char *gname, int turn, int timeleft, const int16_t *states)
{
    char title[240], game[200];
    htmlescape(gname, game, sizeof game);
    snprintf(title, sizeof title, "Vrn6 - %s", game);
    // A page read near the hosting is refreshed more often.
    const char *refresh = timeleft >= 1 && timeleft <= 3599 ? "<meta http-equiv=\"refresh\" content=\"300\">\n"
                                                            : "<meta http-equiv=\"refresh\" content=\"1200\">\n";
    if (html_open(page, title, refresh) < 0) {
        dbg("Failed to create %s\n", page);
        return;
    }
    if (timeleft > 0)
        html_printf("<h2>%s, turn %d (time left: %s)</h2>\n", game, turn, timestr(timeleft));
    else
        html_printf("<h2>%s, turn %d</h2>\n", game, turn);
    html_starttable(2);
    int look = 0;
    for (int n = 5; n < MAXNATIONS; n++) {
        // Only a nation whose nationnr is its own number starts a group here. If 7 and 9 both
        // carry nationnr 7, 9 is skipped in this loop and printed by the inner one, right under 7.
        if (kingdom[n].controller == 0 || kingdom[n].nationnr != n) continue;
        html_setclass(look ? 5 : 2);
        row(n, states);
        for (int d = 5; d < MAXNATIONS; d++)
            if (d != n && kingdom[d].controller != 0 && kingdom[d].nationnr == n) row(d, states);
        // Flipped once per group, not per row.
        look = !look;
    }
    html_endtable();
    html_close();
}
