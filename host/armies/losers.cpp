// Nations that fall, and the victory.
#include "host/armies/losers.h"

#include <cstdio>
#include <cstring>

#include "host/armies/forts.h"
#include "host/driver/hoststate.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "world/game/scorelist.h"
#include "world/host/hostquery.h"
#include "world/messages/msgstore.h"
#include "world/messages/newmsg.h"
#include "world/nations/kingdom.h"
#include "world/nations/kinvalues.h"
#include "world/nations/names.h"
#include "world/nations/nationteams.h"
#include "world/provinces/land.h"
#include "world/provinces/sites.h"
#include "world/tables/monster.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"

namespace {

// Removes nations that hold no province or no dominion, then settles whether the game is won and
// tells the nations. Control starts in losers, which calls vanquish for the fallen before it
// counts survivors: vanquish turns their controller negative, and playing then passes over them.
// The outcome is kept in gameinfo.research2, where -1 is undecided, -2 the horrors' victory and 0
// or more a nation number. Once it is set the deciding steps are skipped, but the announcement
// still follows from the stored value.
constexpr int GAMEOVER = 8;  // the game is over: every nation may see everything

// vanquish and victory set a negative controller, which is how a fallen nation drops out of the
// loops that ask here.
bool playing(int n) { return kingdom[n].controller == 1 || kingdom[n].controller == 2; }

// Follows the god's commander to his unit and on to the monster type, testing the index at each
// step. A broken link gives false, so the texts then fall back to "he" and "his".
bool godfemale(int n)
{
    const int c = kingdom[n].god;
    if (c < 0 || c >= MAXCOMS) return false;
    const int u = com[c].unr;
    if (u < 0 || u >= MAXUNITS) return false;
    const int m = unit[u].mnr;
    return m >= 0 && m < monstercap && (monster[m].flags & mf_female);
}

// A team spreads one dominion, kept under its leader's number: every member
// scores the provinces where that dominion stands.
int domscore(int n)
{
    int s = 0;
    for (int l = 1; l <= highestland && l < MAXLAND; l++) {
        const int d = fd(n, l);
        // The flat 10 makes spread count for more than depth: two provinces of strength 1 score
        // 22, one of strength 9 scores 19.
        if (d > 0) s += d + 10;
    }
    return s;
}

// Goes by fortowner, not owner, so a province whose land is in other hands still counts while its
// fort record names this nation.
int ruledby(int n)
{
    int r = 0;
    for (int l = 1; l <= highestland && l < MAXLAND; l++)
        if (land[l].fortowner == n) r++;
    return r;
}

int victorypoints(int n)
{
    int vp = 0;
    for (int l = 1; l <= highestland && l < MAXLAND; l++)
        if (land[l].fortowner == n) vp += landthronevalue(l);
    return vp;
}

void tellall(int first, int type, const char *text)
{
    for (int n = first; n < MAXNATIONS; n++) {
        // Passes over controller 0 alone, so nations that fell earlier, with a negative
        // controller, are still told.
        if (kingdom[n].controller == 0) continue;
        const int m = newmsg(-1, n, type, 0);
        // The text goes through "%s" because it holds names: a percent sign in one would otherwise
        // be read as a format.
        if (m >= 0) t2msg(m, "%s", text);
    }
}

// Tells first and clears afterwards: title and sex of the god are read while the nation is intact,
// then its controller, provinces and units go. ruled serves only the log line, while dom also
// picks the text.
void vanquish(int n, int ruled, int dom)
{
    fatalif(kingdom[n].god < 0 || kingdom[n].god >= MAXCOMS, "hl: bad king cnr");
    const bool she = godfemale(n);
    char text[1000];
    // With dominion left, the missing province was the cause. With both at zero the dominion text
    // is the one sent.
    if (dom > 0)
        std::snprintf(text, sizeof text,
                      "%s has been permanently vanquished. At the end %s did not rule a single province and %s now has "
                      "nowhere to return.",
                      nationtitle(n, 1, 0), she ? "she" : "he", she ? "she" : "he");
    else
        std::snprintf(text, sizeof text,
                      "%s has been permanently vanquished. At the end %s dominion did not touch a single province and "
                      "%s lifeforce died with %s dominion.",
                      nationtitle(n, 1, 0), she ? "her" : "his", she ? "her" : "his", she ? "her" : "his");
    tellall(0, 0, text);
    // Asked while the nation still plays: its team mates keep its dominion.
    bool teamplays = false;
    for (int k = 0; k < MAXNATIONS; k++)
        if (k != n && playing(k) && sameteam(k, n)) teamplays = true;
    // A human nation goes from 1 to -2, the other kind from 2 to -1, so the two can still be told
    // apart after the fall.
    kingdom[n].controller = static_cast<int16_t>(kingdom[n].controller == 1 ? -2 : -1);
    for (int l = 0; l < MAXLAND; l++) {
        landrec &x = land[l];
        // Owner and fortowner are tested apart because land and fort can be in different hands.
        // The other holder then keeps his part.
        if (x.owner == n) {
            x.owner = 0;
            x.pd = 0;
        }
        if (x.fortowner == n) {
            x.fortowner = 0;
            x.temple = 0;
            x.ncomq = x.nunitq = 0;
            x.ncomq2 = x.nunitq2 = 0;
        }
        if (!teamplays && x.domnation == n) {
            // No dominion is written as -1, whereas an unowned province has owner 0.
            x.domnation = -1;
            x.domstr = 0;
        }
    }
    killnationunits(n);
    int humans = 0;
    // The controller of n is already negative here, so a fallen human does not count himself.
    for (int k = 0; k < MAXNATIONS; k++)
        if (kingdom[k].controller == 1) humans++;
    // With no human player left nobody's secrets need keeping from the
    // fallen: it may look at every nation's history. (The graph knowledge
    // is kept by the score screens; the host only opens it.)
    if (humans == 0) setgraphknow(n, -1, turn, -1);
    dbg("vanquished %s: %d provinces, %d dominion, %d humans left\n", nationname(n, 0), ruled, dom, humans);
}

// The winner by the game's victory condition, -1 none yet.
int bycondition()
{
    const int cond = gameinfo.victory, need = gameinfo.victoryval;
    int winner = -1;
    if (cond == 6) {
        bool thrones = false;
        for (int l = 1; l <= highestland && l < MAXLAND && !thrones; l++)
            if (landthronevalue(l) > 0) thrones = true;
        // Judged before any nation's points: with no throne value left on the map nobody can win,
        // and losers takes -2 as the horrors' victory.
        if (!thrones) return -2;
        int best = -1;
        for (int n = 0; n < MAXNATIONS; n++) {
            if (!playing(n) || kingdom[n].kval4 == 0) continue;
            const int vp = victorypoints(n);
            if (vp < need) continue;
            // Throne points lead and dominion splits ties: 3 points with a dominion score of 240
            // give 300240, ahead of 3 points with 180, which give 300180.
            const int score = vp * 100000 + domscore(n);
            dbg("%s has %d vp, thronedom score %d\n", nationname(n, 0), vp, score);
            // Strictly greater, so on equal scores the lower nation number keeps the win.
            if (score > best) {
                best = score;
                winner = n;
            }
        }
        return winner;
    }
    // No best is sought here and the loop runs to its end: if nations 6 and 9 both meet the goal,
    // 9 is returned.
    for (int n = 0; n < MAXNATIONS; n++) {
        if (!playing(n) || kingdom[n].kval4 == 0) continue;
        // A condition other than 2, 3 or 4 leaves this false for everyone, and the game can then
        // end only by the last-nation or last-team tests in losers.
        bool met = false;
        if (cond == 2) met = domscore(n) >= need;
        else if (cond == 3) met = ruledby(n) >= need;
        else if (cond == 4) met = grs(n) >= need;
        if (met) winner = n;
    }
    return winner;
}

bool ofteam(int n, int leader) { return kingdom[n].nationnr == leader; }

void victory(int winner)
{
    // A win by a team member is credited to the nation its nationnr names: winner 12 with nationnr
    // 7 makes 7 the victor. With a negative nationnr the winner stands for itself.
    const int team = kingdom[winner].nationnr;
    const int victor = team >= 0 ? team : winner;
    const int leader = kingdom[victor].nationnr;
    dbg("Game Victory: %d [%s, %s]\n", victor, nationname(victor, 0), nationname(victor, 1));
    for (int n = 5; n < MAXNATIONS; n++) kingdom[n].kint2 |= GAMEOVER;
    char allies[1500] = "";
    int count = 0;
    for (int n = 0; n < MAXNATIONS; n++)
        if (n != victor && kingdom[n].controller >= 1 && ofteam(n, leader)) count++;
    if (count > 0) {
        std::snprintf(allies, sizeof allies, "%s", count == 1 ? "at his side is " : "at his side are ");
        int done = 0;
        for (int n = 0; n < MAXNATIONS; n++) {
            if (n == victor || kingdom[n].controller < 1 || !ofteam(n, leader)) continue;
            const int g = kingdom[n].god;
            // Each name is added at the current end and the room shrinks by the same length, so a
            // long list is cut off rather than written past the buffer. Two allies read "at his
            // side are A and B ready to strike".
            const size_t len = std::strlen(allies);
            std::snprintf(allies + len, sizeof allies - len, "%s%s", done > 0 ? " and " : "",
                          g >= 0 && g < MAXCOMS ? com[g].name : nationname(n, 0));
            done++;
        }
        const size_t len = std::strlen(allies);
        std::snprintf(allies + len, sizeof allies - len, " ready to strike anyone who opposes the new god. ");
    }
    for (int n = 5; n < MAXNATIONS; n++) {
        // Only nations with controller 1 are put down, and those with controller 2 keep their
        // units. The victor himself passes ofteam, since leader is his own nationnr.
        if (kingdom[n].controller == 1 && !ofteam(n, leader)) {
            kingdom[n].controller = -2;
            killnationunits(n);
        }
    }
    const int g = kingdom[victor].god;
    const char *god = g >= 0 && g < MAXCOMS ? com[g].name : "???";
    const bool she = godfemale(victor);
    char win[1000], others[3000];
    std::snprintf(win, sizeof win,
                  "Victory!\n\n You reign supreme, you are the Dovuradudor. The last of the false pretenders have "
                  "fallen or bowed before you, and every temple of the world now rings with your name. Those who "
                  "followed you through war and famine will be remembered as the first of your faithful, and the "
                  "world rests in your hand.");
    if (count == 0)
        std::snprintf(others, sizeof others,
                      "Rejoice! A true god has ascended!\n\n%s, %s, great ruler of %s, has led %s people to victory!"
                      "\n\nIn all the temples of this world, hymns are sung to %s's glory, offerings made to the great "
                      "God of All. This world is now at peace. One being rules supreme and has banished the false "
                      "pretenders to places of darkness and eternal suffering.",
                      god, nationtitle(victor, 0, 1), nationname(victor, 0), she ? "her" : "his", god);
    else
        std::snprintf(others, sizeof others,
                      "Rejoice! A true god has ascended!\n\n%s, %s, great ruler of %s, has ascended and %s"
                      "\n\nIn all the temples of this world, hymns are sung to %s's glory, offerings made to the great "
                      "God of All. This world is now at peace. One being rules supreme and has banished the false "
                      "pretenders to places of darkness and eternal suffering.",
                      god, nationtitle(victor, 0, 1), nationname(victor, 0), allies, god);
    for (int n = 5; n < MAXNATIONS; n++) {
        // The nations just put down have -2, not 0, so they still get the news.
        if (kingdom[n].controller == 0) continue;
        const int m = newmsg(-1, n, 9, 0);
        // Only the victor reads the first text. His allies get the same one as the defeated, with
        // the allies named in it.
        if (m >= 0) t2msg(m, "%s", n == victor ? win : others);
    }
}

// Leaves controllers and units as they are, and marks the game over from nation 0 on, where
// victory starts at 5.
void horrorswin()
{
    dbg("Game Victory: %d [Horrors]\n", -2);
    for (int n = 0; n < MAXNATIONS; n++) kingdom[n].kint2 |= GAMEOVER;
    tellall(0, 9,
            "Despair! The world has fallen!\n\nThe Dovuradudor has vanished! The thrones that held the world "
            "together lie broken, and the things that waited beyond its edge pour through the cracks. No pretender "
            "remains to claim the heavens; the temples stand empty and the sky has gone dark. Nothing is left to "
            "rule.");
}

}  // namespace

int landthronevalue(int lnr)
{
    if (lnr < 0 || lnr >= MAXLAND) return 0;
    int v = 0;
    for (int s : land[lnr].sites) {
        // Empty slots are skipped rather than ending the loop, so a site after a gap still counts.
        if (s <= 0 || s >= MAXSITES) continue;
        // The part of the rarity above 10 is the throne's level: 11 adds 1, 13 adds 3, 10 or less
        // adds nothing. Several thrones in one province add up.
        if (site[s].rarity > 10) v += site[s].rarity - 10;
    }
    return v;
}

void losers()
{
    dbg2("host: losers\n");
    for (int n = 0; n < MAXNATIONS; n++) {
        if (!playing(n)) continue;
        int ruled = 0, dom = 0;
        for (int l = 1; l <= highestland && l < MAXLAND; l++) {
            if (land[l].fortowner == n) ruled++;
            if (fd(n, l) > 0) dom++;
        }
        // Both are needed: a nation with five forts and no dominion falls just like one with
        // dominion and no fort.
        if (ruled > 0 && dom > 0) continue;
        vanquish(n, ruled, dom);
    }
    if (gameinfo.research2 == -1) {
        int players = 0, last = -1;
        for (int n = 0; n < MAXNATIONS; n++) {
            if (!playing(n)) continue;
            players++;
            last = n;
            dbg2("%s has %d vp\n", nationname(n, 0), victorypoints(n));
        }
        // The last nation standing wins whatever the victory condition, and even with kval4 at 0,
        // which bycondition would refuse.
        if (players == 1) gameinfo.research2 = static_cast<int8_t>(last);
        else gameinfo.research2 = static_cast<int8_t>(bycondition());
    }
    int team = -999;
    bool one = true;
    for (int n = 0; n < MAXNATIONS; n++) {
        if (!playing(n)) continue;
        const int t = kingdom[n].nationnr;
        fatalif(t >= MAXNATIONS, "hw: bad tl");
        // -999 means no nation seen yet. Teams 7 and 7 leave one true, 7 and 9 make it false.
        if (team == -999) team = t;
        else if (t != team) one = false;
    }
    // Comes after the condition, so a goal already met takes precedence over the last team left.
    if (one && team != -999 && gameinfo.research2 == -1) {
        dbg("Only one team left %d\n", team);
        gameinfo.research2 = static_cast<int8_t>(team);
    }
    const int w = gameinfo.research2;
    // The step that decides the game already tells the admin it is over.
    if (w >= 0) {
        // Set only when a nation wins, not for the horrors' -2.
        gamevictory = w;
        victory(w);
    } else if (w == -2) {
        horrorswin();
    }
}
