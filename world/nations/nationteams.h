// Teams and seats: who plays which nation, who leads whom, and counts of the
// nations in the game.
#pragma once

// 1 when a = b; 0 when either lies outside 0..499; otherwise 1 when both are
// in the game and share their team leader.
int sameteam(int a, int b);
// n = 0: the nation's team leader (nations 0..4 lead themselves); n >= 1:
// the n-th other playable nation led by it; -1 when none.
int teammember(int leader, int n);
// The pretender commander of the nation; -1 when it has none.
int nationgod(int nat);
// The n-th (from 0) commander of the nation whose unit is a pretender god;
// with n = -1 the first god of its team leader; -1 for nations 0..4 or none.
int nationgodcom(int nat, int n);
// Team leaders in the game; *withdisc and *nodisc (either may be null) get
// the split by whether they lead other nations. Answers the total.
int countteams(int *withdisc, int *nodisc);
// Played by a human or the computer.
int ishumanorai(int nat);
// Played, or a defeated seat that still takes part.
int isingame(int nat);
// Nations with the controller; -1 counts those played by a human or the
// computer.
int countcontrolled(int controller);
// Nations played by a human or the computer, or defeated and still present.
int countplayers();
// Played nations other than the nation and off its team.
int countrivals(int nat);
// Played nations that live under the sea.
int countseanations();
// The nation's mercenary bids, for the band or any band with -1. A nation
// past the table stops the program ("recmercs: bad p").
int recmercs(int nat, int band);
// Mercenary bands in play that are free or hired.
int countmercbands();
// Nations on the nation's team: 0 for a negative nation, 1 when its team
// leader is below 5, else every nation 5..499 led by that leader.
int teamsize(int nat);
// Players of the nation's team, human or computer: the nation itself when
// its controller is above 0, and, when its team leader is 5 or more, every
// other nation of that team whose controller is above 0.
int teamhumans(int nat);
