// The "Game Tools" menu and the browser of the stored pretender designs,
// which also picks a design for a nation in the game set-up screens.
#pragma once

// "Game Tools": designing and browsing pretenders, the map tools, the
// documentation and the user data folder; returns on "Exit".
void gametools();

// The browser of stored designs. nationfilter, kindfilter -1 and an era of
// 0 or less admit everything (kinds: 0 pretender, 1 a pretender for a
// disciple game, 2 a disciple). In pick mode a left click on a design
// answers its design number, its pretender's name (up to 50 characters) in
// name and its nation in *nationout; "Exit" answers -1. Without pick mode
// designs are viewed and deleted and -1 comes back. *nationout (may be
// null) is 0 until a design is picked. The nations' pretenders are as they
// were on return.
int browsepretenders(const char *title, int nationfilter, int kindfilter, char *name, int pick, int *nationout,
                     int era);

// The set-up screens' form: picks a design of the nation for the role (0
// any, 1 a pretender, 2 a disciple): its slot, or -1; the name into name.
int browsepretenders(int nation, int role, const char *title, char *name, int size);
// 1 when the nation has a stored design for the role.
int hasdesign(int nation, int role);
