/*
 * Writes the score page of a game: one table per category, filled from the recorded end statistics
 * of a single turn. writescores checks the game's name and builds its folder path, writescorespage
 * opens the page and goes through the categories, and writescoretable adds the rows. The html
 * calls take no file handle, so the page must stay open from html_open to html_close. Both public
 * calls answer 1 when the page was written and 0 on failure.
 */
#include "host/reports/scorespage.h"

#include <algorithm>
#include <cstdio>

#include "media/html/html.h"
#include "runtime/folders.h"
#include "runtime/gamename.h"
#include "runtime/log.h"
#include "world/game/endstats.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"

namespace {

struct category {
    // Must match the order in which the values are recorded, as it indexes natval directly.
    int value;            // index of the score list
    const char *heading;  // above the table
    const char *column;   // the table's own header
};
// Blood income is recorded for the graphs but not put on the page.
constexpr category CATEGORIES[] = {
    {0, "Provinces", "Provinces"}, {1, "Forts", "Forts"},           {2, "Income", "Income"},
    {3, "Gem Income", "Gem inc."}, {5, "Research", "Research"},     {6, "Dominion", "Dominion"},
    {7, "Army Size", "Army Size"}, {8, "Victory Points", "Ascension Points"},
};

void writescoretable(const category &c, int row)
{
    html_write("<table cellpadding=\"0\" cellspacing=\"0\" border=\"2\" bgcolor=\"#E9E9E9\">\n");
    html_write("<tr>\n");
    html_write("<td>Nation</td>\n");
    html_printf("<td>%s</td>\n", c.column);
    html_write("</tr>\n");
    for (int n = 0; n < STATNATIONS && n < MAXNATIONS; n++) {
        // Rows follow nation numbers, not scores; a nation without a controller gets none.
        if (kingdom[n].controller == 0) continue;
        // Nation names come from mods as well as from the game: never markup.
        char name[sizeof nation[n].name * 6 + 1];
        // The buffer allows six bytes for each byte of the name, enough for the longest usual
        // escape, that of a double quote.
        htmlescape(nation[n].name, name, sizeof name);
        html_write("<tr>\n");
        html_printf("<td>%s</td>\n", name);
        html_printf("<td>%d</td>\n", int(endstats.natval[c.value][row][n]));
        html_write("</tr>\n");
    }
    html_write("</table>\n");
}

}  // namespace

int writescorespage(const char *gamedir, const char *gname, int turn)
{
    char path[2700];
    snprintf(path, sizeof path, "%s/scores.html", gamedir);
    // Keeps the index inside the table: a negative turn reads row 0 and a late one the last row.
    // The title counts from one, so row 0 is shown as turn 1.
    const int row = std::clamp(turn, 0, STATTURNS - 1);
    char game[200];
    // Escaped once here, because the title goes into both the page's head and its heading.
    htmlescape(gname, game, sizeof game);
    char title[300];
    snprintf(title, sizeof title, "Varnholde 6 Scores, %s turn %d", game, row + 1);
    if (html_open(path, title, "") < 0) {
        mess("Failed to create %s\n", path);
        return 0;
    }
    html_printf("<h3>%s</h3>\n", title);
    html_write("\n");
    for (const category &c : CATEGORIES) {
        html_printf("<h4>%s</h4>\n", c.heading);
        writescoretable(c, row);
        html_write("\n");
    }
    html_write("<br><br>\n");
    html_write("\n");
    // The writes above are not checked one by one, so the result of closing decides whether the
    // page counts as written.
    if (html_close() != 0) {
        mess("Failed to create %s\n", path);
        return 0;
    }
    return 1;
}

int writescores(const char *gname, int turn)
{
    // The name becomes part of a path below, so it has to pass as a game folder first; null is
    // caught before that test.
    if (!gname || !isgamefolder(gname)) {
        mess("writescores: '%s' is no game folder\n", gname ? gname : "");
        return 0;
    }
    char dir[folderlen + 110];
    snprintf(dir, sizeof dir, "%s/%s", savepath, gname);
    return writescorespage(dir, gname, turn);
}
