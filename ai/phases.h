// The decision phases of a computer nation's turn, each taking the nation
// first. ai_turn runs them in its fixed order; tests and the benchmark call
// them one by one.
#pragma once

// The turn driver and the computer player's level.
int ailevelpct(int nation);
void ailevelbonus(int nation);
void aiinit(int nation);
void ai_remres(int nation);
void ai_pm(int nation);
void ai_storm(int nation);
void ai_callgod(int nation);
void ai_slaves(int nation);
void ainobadattacks(int nation);
// Wars of computer nations spread to their disciples.
void spreadaiwars();

// Army forming.
void ai_form(int nation);
void scpo(int cnr);
void fc(int cnr, int kind);
void cfc(int cnr, int kind);
void splitsquads(int cnr);
void squadform(int cnr);
int getsquad(int cnr, int slot, int mnr);
int squadfor(int cnr, int slot, int mnr);
// Forgets the monster types commanders have refused (a new turn); 1 when
// the commander refused the type among his last three.
void clearrefused();
int airefused(int cnr, int mnr);

// Attack and movement.
void ai_breaksiege(int nation);
void ai_attack(int nation);
void ai_sailattack(int nation);
void ai_movetomagnet(int nation, int magnet, int divisor);
int aimoveorder(int cnr, int target, int score);
void ai_movetoarmies(int nation);
void ai_sailtofront(int nation);
void ai_movetofront(int nation);
void ai_randmove(int nation);
void ai_sneak(int nation);
void aidont(int nation, int magnet);

// Province works.
void ai_buildlab(int nation);
void ai_buildtemple(int nation);
void ai_buildfort(int nation);
void ai_upgradefort(int nation);
void ai_assassinate(int nation);
void ai_bloodhunt(int nation);
void ai_depos(int nation);
void ai_sacrifice(int nation);
void ai_preach(int nation);
void ai_patrol(int nation);

// Diplomacy.
void aidiplo(int nation);
int otsw(int nation);
int aistartwar(int nation, int target);

// Recruiting and mercenary bids.
void ai_recruitcom(int nation, int withfort, int minunits, int lnr);
void ai_recruit(int nation, int withfort, int budget, int ignored, int lnr);
void ai_buydef(int nation, int most);
void ai_mercs(int nation);

// The magic side of the turn: research, searching, rituals, forging,
// thrones and prophets.
void ai_dedritualist(int nation);
void ai_distribute(int nation);
void ai_arena(int nation);
void ai_prophet(int nation);
void ai_dedtemple(int nation);
void ai_dedsearch(int nation);
void ai_search(int nation);
void ai_forge(int nation);
void airit_plan(int nation);
void airit(int nation);
void ai_makemonster(int nation);
void ai_researchschool(int nation);
void ai_research(int nation);
void ai_empowerment(int nation);
void ai_claimthrones(int nation);
void ai_move2thrones(int nation);
void ai_reanimate(int nation);
void ai_entersite(int nation);
void ai_gemexchange(int nation);

// Time spent in each phase of the last ai_turn when timing is on (for the
// benchmark): phase names and microseconds of the thread's processor time,
// ended by a null name.
struct aiphasetime {
    const char *name;
    double usec;
};
extern int aitiming;
extern aiphasetime aiphasetimes[64];
