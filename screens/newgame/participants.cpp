/*
 * Shows the participants as a table that is rebuilt from the global participant rows on each round
 * of a loop. The id of a cell is a column base plus the row number, so one number tells both what
 * was clicked and in which row. Closing, help and the nation cells are handled here; other
 * commands go to participantcmd, and the next drawing shows their effect. Accepting the rows is a
 * separate last step, which Cancel leaves out.
 */
#include <cstdio>

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/controls/controls.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "newgame/create/participants.h"
#include "newgame/create/partrules.h"
#include "runtime/log.h"
#include "screens/dialogs/textpages.h"
#include "screens/newgame/newgame.h"
#include "world/game/settings.h"
#include "world/nations/nation.h"
#include "world/tables/dscr.h"

namespace {

constexpr float COLNATION = 0, COLPLAYER = 260, COLTYPE = 380, COLTEAM = 480, COLROLE = 520;
constexpr int HELPPAGE = 8;

struct partkey {
    int key, id;
};
// Apart from PC_ADD these commands have no line in the box, so here the keys are the only way to
// reach them.
constexpr partkey KEYS[] = {
    {'n', PC_ADD},        {'H', PC_ALLHUMAN},    {'A', PC_ALLAI},     {'R', PC_REMOVEALL}, {'?', PC_HELP},
    {key_backspace, PC_REMOVELAST}, {'T', PC_TEAMPRESET}, {'L', PC_RANDLAND}, {'W', PC_RANDWATER},
    {'0', PC_NOTEAMS},    {'2', PC_TWOTEAMS},    {'3', PC_THREETEAMS}, {'4', PC_FOURTEAMS}, {'+', PC_LEVELUP},
    {'-', PC_LEVELDOWN},
};

// The two special values are tested before the range, so any other number outside 0..MAXNATIONS-1
// reads as plain "Random" and the nation table is never indexed with it.
void nationcell(int r)
{
    const int n = participants[r].nation;
    if (n == PART_RANDOMWATER)
        boxtext(PC_NATION + r, "Random water nation");
    else if (n == PART_RANDOMLAND)
        boxtext(PC_NATION + r, "Random land nation");
    else if (n < 0 || n >= MAXNATIONS)
        boxtext(PC_NATION + r, "Random");
    else {
        if (nation[n].epithet[0])
            boxtext(PC_NATION + r, "%s, %s", nation[n].name, nation[n].epithet);
        else
            boxtext(PC_NATION + r, "%s", nation[n].name);
        boxtooltip("%s", dscrtext(summarydscr(n)));
    }
}

void buildparticipants(int era)
{
    clearbox();
    boxtitle("Choose Participants");
    setboxwidth(600);
    setnewlinemode(0);
    boxtab(COLNATION);
    boxtext(0, "Nation");
    boxtab(COLPLAYER);
    boxtext(0, "Player");
    boxtab(COLTYPE);
    boxtext(0, "AI type");
    if (settings.teamgame) {
        boxtab(COLTEAM);
        boxtext(0, "Team");
    }
    setnewlinemode(1);
    boxline();
    int shown = 0;
    for (int r = 0; r <= highestparticipant && r < MAXPARTROWS; r++) {
        const participant &p = participants[r];
        if (p.controller == 0) continue;
        // Counts the rows shown, not r, so the bands keep alternating when a row with controller 0
        // is skipped.
        if (shown++ % 2) boxband(0, 0, 0, 0, 0.3f);
        setnewlinemode(0);
        boxtab(COLNATION);
        nationcell(r);
        boxtab(COLPLAYER);
        boxtext(PC_PLAYER + r, "%s", p.controller == 1 ? "Human" : p.controller == 3 ? "Closed" : ailevelname(p.ailevel));
        // Only a computer player (2) has a type; for humans (1) and closed seats (3) the column
        // stays empty.
        if (p.controller == 2) {
            boxtab(COLTYPE);
            boxtext(PC_AITYPE + r, "%s", aitypename(p.aitype));
        }
        if (settings.teamgame) {
            boxtab(COLTEAM);
            if (p.team < 1)
                boxtext(PC_TEAM + r, "--");
            else
                boxtext(PC_TEAM + r, "%d", p.team);
            // The role means something only inside a team, so a row showing "--" has no role cell
            // to click.
            if (p.team >= 1) {
                boxtab(COLROLE);
                boxtext(PC_ROLE + r, "%s", p.teamrole >= 1 ? "disciple" : "pretender god");
            }
        }
        setnewlinemode(1);
        boxvspace(2);
    }
    if (shownparticipants() >= maxnationsinera(era))
        boxtextdimif(0, "<Add new player>");
    else
        boxtext(PC_ADD, "<Add new player>");
    boxtooltip("(n) Add another player by copying settings from the last player");
    boxline();
    boxtoggle(PC_TEAMTOGGLE, &settings.teamgame, "Disciple Game (advanced)");
    boxtooltip("With this option you can create teams with one pretender player and one or more disciple players "
               "per team. Games with disciples are only recommended for advanced players as some combinations "
               "will be very difficult to play.");
    boxline();
    const char *tip = "";
    // A blocked line-up greys the Ok line and leaves out its return key, with the reason, if there
    // is one, as the tooltip.
    if (participantsblocked(era, &tip)) {
        boxtextdimif(0, "Ok");
        if (tip[0]) boxtooltip("%s", tip);
    } else {
        boxtext(PC_OK, "Ok");
        addshortcut(PC_OK, key_return);
    }
    boxtext(PC_CANCEL, "Cancel");
    addshortcut(PC_CANCEL, key_esc);
    for (const partkey &k : KEYS) addshortcut(k.id, k.key);
    showbox(-1, -1);
}

}  // namespace

int newlordsscreen(int era)
{
    checkstoreddesigns();
    resetparticipants();
    for (;;) {
        buildparticipants(era);
        const int id = modechange(1, 0);
        if (id == PC_CANCEL) {
            clearbox();
            return 0;
        }
        if (id == PC_OK) {
            const char *tip = "";
            if (participantsblocked(era, &tip)) continue;
            acceptparticipants();
            clearbox();
            return 1;
        }
        if (id == PC_HELP) {
            textpages(HELPPAGE);
            continue;
        }
        // The 'n' key is bound even while the add line is greyed, so the era's limit has to be
        // tested again here.
        if (id == PC_ADD && shownparticipants() >= maxnationsinera(era)) continue;
        if (id >= PC_NATION && id < PC_NATION + 100) {
            const int r = id - PC_NATION;
            if (r > highestparticipant) continue;
            // Offers "<None>" and the random choices, excludes and highlights nobody. Whatever the
            // picker answers is handed on, SN_CANCEL (-1) included.
            setparticipantnation(r, selectnation(era, 1, 0, -1, 0, 1, -1));
            continue;
        }
        participantcmd(id, era);
    }
}
