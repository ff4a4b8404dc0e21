// The rules of the participant list that the "Choose Participants" screen
// edits, kept apart from the screen so the network set-up can run them too:
// the default list, what each of the screen's commands does to the rows,
// when the list may be accepted, and the team presets.
#pragma once

// Names of the computer players' levels (0 "None", 1 "Easy AI" .. 6
// "Impossible AI") and styles (0 "Random" .. 3 "Aggressive"); "" outside.
const char *ailevelname(int level);
const char *aitypename(int type);

// The list a new game starts from: one human and five Normal computer
// players of random style, every nation random, no teams.
void resetparticipants();

// 1 the list is acceptable; -1 two rows play the same nation; -4 the list
// is empty or nobody human plays; -5 every row is on one and the same team.
int checkparticipants();
// Splits the rows into n teams in list order, the first of each team its
// pretender god; n of 0 or less: no teams.
void setteams(int n);
// 1 when every team has at most one pretender god and a team with
// disciples has exactly one.
int validteams();
// Rows shown on the screen (every used row whose controller is not 0).
int shownparticipants();

// Why Ok cannot be pressed for the era: 0 it can (tip empty); 1 it cannot,
// *tip the reason shown on the inactive button (empty when there is none,
// as for a list without a human).
int participantsblocked(int era, const char **tip);

// The screen's command ids.
enum : int {
    PC_ADD = 1,
    PC_ALLHUMAN = 2,
    PC_ALLAI = 3,
    PC_REMOVEALL = 4,
    PC_HELP = 5,
    PC_REMOVELAST = 6,
    PC_TEAMTOGGLE = 7,
    PC_TEAMPRESET = 8,
    PC_RANDLAND = 9,
    PC_RANDWATER = 10,
    PC_NOTEAMS = 11,
    PC_TWOTEAMS = 12,
    PC_THREETEAMS = 13,
    PC_FOURTEAMS = 14,
    PC_LEVELUP = 15,
    PC_LEVELDOWN = 16,
    PC_NATION = 100,
    PC_PLAYER = 200,
    PC_AITYPE = 300,
    PC_TEAM = 400,
    PC_ROLE = 500,
    PC_CANCEL = 998,
    PC_OK = 999,
};

// Applies a command of the screen that needs no further question (the
// nation column and help are the screen's own) to the list: 1 when the id
// was one of them, 0 otherwise. A right click comes as the negated id. A row
// index past the list's capacity ends the program.
int participantcmd(int id, int era);
// The nation picker's answer for row r: 995, 994, 993 the random choices;
// 0..499 a nation; -2 "<None>" takes the row out (and the list's end past
// the rows taken out); -1 (cancelled) keeps the row.
void setparticipantnation(int r, int answer);
// Ok: the network's special seats become human and closed seats leave.
void acceptparticipants();

// The nations' stored designs in the current design slot, looked over when
// the participants screen opens: a damaged design, or one of another game
// or edition, is passed over with a warning line in the log. The number
// passed over.
int checkstoreddesigns();
