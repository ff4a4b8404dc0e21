// The lobby client's screens: the lobby with its list of games and the
// server's status box.
#pragma once

#include <cstdint>
#include <string>

#include "net/lobbyclient/lobbyclient.h"

// The lobby screen's codes; a game's row is LB_GAME + its place in the
// list, its "<del>" LB_DEL + the same.
constexpr int LB_CREATE = 1, LB_REFRESH = 2, LB_FILTER = 3, LB_STATUS = 4, LB_EXIT = 999;
constexpr int LB_MAXROWS = 10000, LB_GAME = 100000, LB_DEL = 200000;

// Builds "Network Lobby" for the table as it stands: the filter, the
// player (me) whose games come first with "<del>", Refresh greyed while
// its cool-down runs. Answers the number of rows listed.
int buildlobbyscreen(const char *filter, int64_t me, int refreshgrey);
// The record index of a listed row (from the last build), or -1.
int lobbyrowat(int row);
// Builds "Network Server Status".
void buildlobbystatus(const lobbyserverstatus &s);

// The set-up screen's codes; a slot's cells are the base + its slot.
constexpr int LS_MESSAGE = 1, LS_SETTINGS = 2, LS_NEWPLAYER = 3, LS_START = 4, LS_EXIT = 999;
constexpr int LS_CTRL = 1000, LS_AITYPE = 1100, LS_NATION = 1200, LS_TEAM = 1300, LS_ROLE = 1400,
              LS_CREATE = 1500, LS_LOAD = 1600;
// Builds "Setup Lobby Game" for the game as the player (me) sees it.
void buildsetupscreen(int lg, int64_t me);

// The game screen's codes: a nation's button is LP_NATION + its number.
constexpr int LP_PLAYLAST = 1, LP_ADMIN = 2, LP_EXIT = 999, LP_NATION = 1000;
// Builds "%s (turn %d)" for the open game.
void buildplayscreen(int lg);

// The administration box's codes.
constexpr int LA_SCHEDULE = 1, LA_TIMELEFT = 2, LA_REVERT = 3, LA_FORCEHOST = 4, LA_ASCPOINTS = 5,
              LA_CATACLYSM = 6, LA_MESSAGE = 7, LA_LOG = 8, LA_OK = 999;
// Builds "Administration (%s)"; mayrule: the player created the game.
void buildadminscreen(int lg, int mayrule);
// "Admin Log": the log's text as lines, Ok to close.
void buildadminlog(const char *text);

// The status strip drawn over a lobby turn, as text: "nation:mark" per
// human nation (0 orders for this turn, 1 none, 2 unfinished) and the
// timer ("" when hidden).
std::string lobbyoverlaystrip();

// A locally hosted game of the lobby game's name: the player may delete it
// (1, or 1 when there is none) or keep it and not go on (0).
int localgameclash(const char *name);

// Shared by the lobby's screens: a message of its type alone; the lobby's
// connection gone with nothing left to read.
void lobbysend(int type);
int lobbylost();
// The map's planes and files of the open game, downloaded where they
// differ: 0 when the connection ended.
int mapimginfo();
// Makes sure a password is typed for a protected nation: 0 when the player
// cancels the prompt.
int lobbyenterpassword(int nation);
// Plays the nation's turn of the open game: its turn and order files
// fetched where the lobby's differ, the turn played, the orders sent.
void lobbyplaynation(int nation);
// Waits for the lobby's answer of the wanted type (the caption shown, may
// be null): the type, or WAITGONE; any other type ends the program with the
// complaint (a format taking the type).
int lobbyawait(int want, const char *caption, const char *complaint);
// Sends the nation's order file and reads the lobby's answer: 1 stored, 0
// refused (told), WAITGONE. played is ppt's answer.
int lobbysendorders(int nation, int played);
// The creator's revert of the open game's latest turn, after the question.
void lobbyrevertturn();
// Downloads the open game's administration log and shows it.
void lobbyreadlog();
// Asks the open game's message ("Message") and sends it.
void lobbysetmessage();
// The creator edits the game's settings on the Game Settings screen; what he
// accepts goes to the lobby, and a cancelled screen sends nothing.
void editsettings(int lg);

// The lobby: connects to it, says hello and shows the lobby screen until
// the player leaves it.
void connectlobby();
// The lobby screen on a connection that has said its hello.
void netlobbyscreen();
// The set-up screen of a game being set up; it turns into the game screen
// once the game starts.
void netlobbysetupgame(int lg);
// The screen of a game in play: its nations, turns and administration.
void netlobbyplaygame(int lg);
// The administration menu of the open game.
void lobbyadmin(int lg);
// Draws the status strip over a lobby turn.
void lobbyoverlay();
