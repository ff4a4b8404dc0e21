/*
 * Edits the shared participant list in place and judges the result. participantcmd turns an id
 * into a change of one row or of the whole list, and setparticipantnation stores the nation
 * picker's answer; neither refuses a change that makes the list unacceptable. participantsblocked
 * then joins checkparticipants, validteams and the era's nation count into one verdict.
 * highestparticipant is the index of the last row, not a count, and a row taken out in the middle
 * stays there with controller 0. acceptparticipants works on the kingdom records and leaves the
 * list alone.
 */
#include "newgame/create/partrules.h"

#include <algorithm>

#include "newgame/create/participants.h"
#include "gamefiles/fileheader.h"
#include "gamefiles/newlords.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "world/game/settings.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"

namespace {

constexpr const char *AILEVELS[] = {"None",      "Easy AI",     "Normal AI",    "Difficult AI",
                                    "Mighty AI", "Master AI",   "Impossible AI"};
constexpr const char *AITYPES[] = {"Random", "Standard", "Defensive", "Aggressive"};
constexpr int MAXTEAM = 15;
constexpr int NORMALAI = 2;

// Closed seats (3) count as used; 0 alone marks a row taken out.
bool used(int r) { return participants[r].controller != 0; }

// Gives -1 for an empty list, so loops up to it do not run, and caps the index at the array's end.
int lastrow() { return std::min(highestparticipant, MAXPARTROWS - 1); }

// Nation and team stay untouched, so PC_ALLAI keeps the choices already made for each row.
void computer(participant &p)
{
    p.controller = 2;
    p.ailevel = NORMALAI;
    p.aitype = 0;
}

void freshrow(participant &p)
{
    p.nation = PART_RANDOM;
    p.team = -1;
}

// The player column: Human, then each level up to Impossible, then Human
// again; backwards the other way. A closed seat opens as a human.
void cycleplayer(participant &p, int back)
{
    if (p.controller == 3) {
        p.controller = 1;
        return;
    }
    // The level is set afresh when a row leaves human, to 1 forwards or 6 backwards, so a level
    // left over from earlier does not matter.
    if (!back) {
        if (p.controller == 1) {
            p.controller = 2;
            p.ailevel = 1;
        } else if (p.ailevel >= 6) {
            p.controller = 1;
        } else {
            p.ailevel = int16_t(std::max(1, p.ailevel + 1));
        }
        return;
    }
    if (p.controller == 1) {
        p.controller = 2;
        p.ailevel = 6;
    } else if (p.ailevel <= 1) {
        p.controller = 1;
    } else {
        p.ailevel = int16_t(std::min(6, p.ailevel - 1));
    }
}

// The "T" preset: teams of about a quarter of the list with nations of the
// era picked in order, so a quick team game needs no further clicks.
void teampreset(int era)
{
    settings.teamgame = 1;
    const int h = lastrow();
    // Rows per team, at least 1 because the loop divides by it. Six rows give h = 5 and g = 8 / 4
    // = 2, hence teams 1, 1, 2, 2, 3, 3.
    const int g = std::max(1, (h + 3) / 4);
    for (int k = 0; k <= h; k++) {
        participant &p = participants[k];
        p.teamrole = 0;
        p.team = int16_t(k / g + 1);
        // The first of the three candidates that exists in the era wins; row 2 tries nations 7, 52
        // and 97. If none fits, the row keeps the nation it had.
        for (int n : {5 + k, 50 + k, 95 + k}) {
            if (n < MAXNATIONS && nation[n].rowstate > NATROW_EMPTY && nation[n].era == era) {
                p.nation = int16_t(n);
                break;
            }
        }
        // Teams are handed out in unbroken runs, so a row with its predecessor's team is not the
        // first of it and becomes a disciple.
        if (k > 0 && p.team == participants[k - 1].team) p.teamrole = 1;
    }
}

void addrow(int era)
{
    if (highestparticipant >= MAXPARTROWS - 1) return;
    // Rows taken out do not use up a nation and are not counted here, though they still take up
    // room in the array.
    if (shownparticipants() >= maxnationsinera(era)) return;
    const int r = ++highestparticipant;
    participant &p = participants[r];
    if (r == 0) {
        computer(p);
    } else {
        const participant &q = participants[r - 1];
        p.controller = q.controller;
        p.ailevel = q.ailevel;
        p.aitype = q.aitype;
        // A removed row copied would add an invisible player.
        if (p.controller == 0) computer(p);
    }
    // Nation and team are not taken from the row above; a copied nation would at once make
    // checkparticipants answer -1.
    freshrow(p);
    p.teamrole = 0;
}

}  // namespace

const char *ailevelname(int level) { return level >= 0 && level <= 6 ? AILEVELS[level] : ""; }

const char *aitypename(int type) { return type >= 0 && type <= 3 ? AITYPES[type] : ""; }

void resetparticipants()
{
    highestparticipant = 5;
    participants[0].controller = 1;
    freshrow(participants[0]);
    for (int r = 1; r <= 5; r++) {
        computer(participants[r]);
        freshrow(participants[r]);
    }
}

// The order of the tests decides the answer: a shared nation (-1) is reported before a missing
// human (-4), and that before a single common team (-5).
int checkparticipants()
{
    const int h = lastrow();
    if (h < 0) return -4;
    for (int r = 0; r <= h; r++) {
        const participant &p = participants[r];
        // Negative nations are random wishes, which any number of rows may share.
        if (p.controller <= 0 || p.nation < 0) continue;
        for (int s = r + 1; s <= h; s++)
            if (participants[s].controller > 0 && participants[s].nation == p.nation) return -1;
    }
    // Removed rows count here too: a row taken out keeps its old team.
    int team = participants[0].team;
    // The first differing row sets team to -1, which also ends the loop. If row 0 has no team the
    // loop never starts and the test passes. A lone human with a team counts as everyone on one
    // team.
    for (int r = 0; r <= h && team > 0; r++)
        if (participants[r].team != team) team = -1;
    int humans = 0;
    for (int r = 0; r <= h; r++)
        if (participants[r].controller == 1) humans++;
    if (!humans) return -4;
    return team >= 1 ? -5 : 1;
}

void setteams(int n)
{
    const int h = lastrow();
    for (int k = 0; k <= h; k++) {
        participant &p = participants[k];
        if (n > 0) {
            // Spreads the rows evenly without a remainder at the end: 6 rows in 4 teams give 1, 1,
            // 2, 3, 3, 4. The numbers never fall, so comparing with the row above finds each
            // team's first row.
            p.team = int16_t(k * n / (h + 1) + 1);
            p.teamrole = k > 0 && p.team == participants[k - 1].team ? 1 : 0;
        } else {
            p.team = -1;
            p.teamrole = 0;
        }
    }
}

int validteams()
{
    int gods[MAXTEAM + 1] = {}, disciples[MAXTEAM + 1] = {};
    for (int r = 0; r <= lastrow(); r++) {
        const participant &p = participants[r];
        // The range test also keeps the team number inside the two count arrays.
        if (!used(r) || p.team < 1 || p.team > MAXTEAM) continue;
        (p.teamrole >= 1 ? disciples : gods)[p.team]++;
    }
    for (int t = 1; t <= MAXTEAM; t++) {
        if (gods[t] > 1) return 0;
        // Two or more gods have already returned above, so this catches disciples without a god. A
        // team number nobody uses passes.
        if (disciples[t] > 0 && gods[t] != 1) return 0;
    }
    return 1;
}

int shownparticipants()
{
    int n = 0;
    for (int r = 0; r <= lastrow(); r++)
        if (used(r)) n++;
    return n;
}

int participantsblocked(int era, const char **tip)
{
    // Counted separately because checkparticipants may answer -1 before it looks for humans; the
    // tip must be cleared in that case too.
    int humans = 0;
    for (int r = 0; r <= lastrow(); r++)
        if (used(r) && participants[r].controller == 1) humans++;
    const int check = checkparticipants();
    const int teams = validteams();
    const int nations = maxnationsinera(era);
    *tip = "";
    if (humans > 0 && check > 0 && teams && nations >= 2) return 0;
    if (check == -1)
        *tip = "Two players cannot be control the same nation";
    else if (check == -5)
        *tip = "Everyone cannot be on the same team";
    else if (nations < 2)
        *tip = "Too few nations available in this era";
    else if (!teams)
        *tip = "There must be exactly one Pretender God per team";
    // Without a human the list cannot be played, and the players see why
    // at once: no tip.
    if (humans == 0 || check == -4) *tip = "";
    return 1;
}

int participantcmd(int id, int era)
{
    const int h = lastrow();
    // A row command is its column's base plus the row: 203 is row 3 in the player column, and -203
    // the same cell clicked with the right button.
    const int a = id < 0 ? -id : id;
    const int back = id < 0;
    if (a >= PC_PLAYER && a < PC_PLAYER + 100) {
        const int r = a - PC_PLAYER;
        fatalif(r >= MAXPARTROWS, "chpa200");
        cycleplayer(participants[r], back);
        return 1;
    }
    if (a >= PC_AITYPE && a < PC_AITYPE + 100) {
        const int r = a - PC_AITYPE;
        fatalif(r >= MAXPARTROWS, "chpa300");
        participant &p = participants[r];
        // Both buttons step the style forwards, 3 wrapping to 0; the role column ignores the
        // direction as well.
        p.aitype = int16_t(p.aitype >= 3 ? 0 : p.aitype + 1);
        return 1;
    }
    if (a >= PC_TEAM && a < PC_TEAM + 100) {
        const int r = a - PC_TEAM;
        fatalif(r >= MAXPARTROWS, back ? "chpa-400" : "chpa400");
        participant &p = participants[r];
        // A role belongs to the old team, so a row that changes team starts again as pretender
        // god. The cycle runs none, 1 to 15, none.
        p.teamrole = 0;
        if (!back)
            p.team = int16_t(p.team < 1 ? 1 : p.team >= MAXTEAM ? -1 : p.team + 1);
        else
            p.team = int16_t(p.team == 1 ? -1 : p.team < 1 ? MAXTEAM : p.team - 1);
        return 1;
    }
    if (a >= PC_ROLE && a < PC_ROLE + 100) {
        const int r = a - PC_ROLE;
        fatalif(r >= MAXPARTROWS, "chpa500");
        participants[r].teamrole = int16_t(participants[r].teamrole >= 1 ? 0 : 1);
        return 1;
    }
    // The list-wide commands have no backward form.
    if (back) return 0;
    switch (id) {
    case PC_ADD: addrow(era); return 1;
    case PC_ALLHUMAN:
        for (int r = 0; r <= h; r++)
            if (used(r)) participants[r].controller = 1;
        return 1;
    case PC_ALLAI:
        for (int r = 0; r <= h; r++)
            if (used(r)) computer(participants[r]);
        return 1;
    case PC_REMOVEALL: highestparticipant = -1; return 1;
    case PC_REMOVELAST: highestparticipant = std::max(-1, highestparticipant - 1); return 1;
    case PC_TEAMTOGGLE:
        // The screen's toggle has flipped the setting already.
        if (!settings.teamgame) {
            // Clears the whole array, not just the listed rows. validteams does not look at
            // settings.teamgame, so teams left behind could still block Ok.
            for (participant &p : participants) {
                p.team = -1;
                p.teamrole = 0;
            }
        }
        return 1;
    case PC_TEAMPRESET: teampreset(era); return 1;
    case PC_RANDLAND:
    case PC_RANDWATER:
        // Only the plain random wish is changed; rows already set to land, water or a fixed nation
        // keep their choice.
        for (int r = 0; r <= h; r++)
            if (participants[r].nation == PART_RANDOM)
                participants[r].nation = id == PC_RANDLAND ? PART_RANDOMLAND : PART_RANDOMWATER;
        return 1;
    case PC_NOTEAMS:
        settings.teamgame = 0;
        setteams(0);
        return 1;
    case PC_TWOTEAMS:
    case PC_THREETEAMS:
    case PC_FOURTEAMS:
        settings.teamgame = 1;
        // The three ids are consecutive, so PC_FOURTEAMS gives 14 - 12 + 2 = 4 teams.
        setteams(id - PC_TWOTEAMS + 2);
        return 1;
    case PC_LEVELUP:
    case PC_LEVELDOWN:
        for (int r = 0; r <= h; r++) {
            participant &p = participants[r];
            // Changes the level of human rows too, without making them computer players.
            p.ailevel = int16_t(id == PC_LEVELUP ? std::min(6, p.ailevel + 1) : std::max(1, p.ailevel - 1));
        }
        return 1;
    default: return 0;
    }
}

void setparticipantnation(int r, int answer)
{
    fatalif(r < 0 || r >= MAXPARTROWS, "chpa100");
    participant &p = participants[r];
    // These answers are the picker's own codes. Its -2 means "<None>" and must not be mixed up
    // with PART_RANDOMLAND, which is also -2 but is stored in the row.
    if (answer >= 993 && answer <= 995) {
        p.nation = int16_t(answer == 995 ? PART_RANDOM : answer == 994 ? PART_RANDOMLAND : PART_RANDOMWATER);
    } else if (answer >= 0 && answer < MAXNATIONS) {
        p.nation = int16_t(answer);
    } else if (answer == -2) {
        // The row is marked, not moved, so other rows keep their index. With rows 0 to 5, taking
        // out 4 leaves the end at 5; taking out 5 then drops it to 3.
        p.controller = 0;
        while (highestparticipant >= 0 && participants[lastrow()].controller == 0) highestparticipant--;
    }
}

void acceptparticipants()
{
    for (kingdomrec &k : kingdom) {
        if (k.controller >= 50) k.controller = 1;
        if (k.controller == -3) k.controller = 0;
    }
}

// Each bad design is logged and counted; nothing is deleted and no row changes.
int checkstoreddesigns()
{
    int bad = 0;
    for (int n = 0; n < MAXNATIONS; n++) {
        char god[64];
        const int got = newlordname("newlords", n, newlordslot, god, sizeof god);
        if (got == 1 || got == NL_MISSING) continue;
        char why[200];
        newlordtext(got, n, why, sizeof why);
        mess("*** warning: stored design of nation %d passed over: %s\n", n, why);
        bad++;
    }
    return bad;
}
