// The small rule questions the order menus, the host step and the computer
// players ask before they choose an order.
#pragma once

// The two gem costs of the last canforge, after every bonus: the item's
// first and second path.
extern int forgecost1, forgecost2;

// 1 may enter the site in slot 0..11; 0 nothing to enter; -1 lacks the
// site's path; -2 already being entered; -3 not the fort's holder or path
// level too low. A slot past 11 stops the program ("ces: bad sitenr").
int ces(int cnr, int slot);
// 1 may forge; -1 path level too low; -2 the unique item exists; -3 not
// enough gems; -4 restricted to other nations; -5 lacks a path of the item;
// -6 Construction research too low. Leaves the reduced costs in
// forgecost1, forgecost2.
int canforge(int cnr, int inr);
// 1 buildable; -1 bad arguments; -2 not at the nation's fort level; -3 not
// in a sea province; -4 only in a sea province; -5 the province is not
// cold. lnr -1 asks about the fort level only.
int canbuildbuilding(int nation, int fort, int lnr, int cnr);
// 0 cannot be called; 1 callable (a dead pretender); 2 callable (a
// pretender that waits as a lone rider).
int godavail(int asker, int god);
// Mercenary contracts of the nation that end next month without a new bid.
int expiringmercs(int nation);
// Smallest i with i * i >= a, at most 10000.
int isqrtup(int a);
// Sprite of a magic site's map icon.
int sitesprite(int snr);
// The commander's battle script and own battle order as one text.
void comordersummary(int cnr, char *buf, int size);
// Province whose map marker is nearest to the map position, -1 none.
int nearestprov(int x, int y);
// 0 plain; 1 recruits; 2 summons; 3 extends a path's ritual range; 4
// cheapens a school's research.
int siteclass(int snr);
