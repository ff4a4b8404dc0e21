// The nations of a new game come to life: once the planes, thrones and
// start provinces exist, every playing nation gets its capital, its
// pretender (its player's stored design, or a random one for a computer
// player), fort, start army and start sites; disciples wait imprisoned
// beside their team's god; capitals are named and the extra start
// provinces taken; every nation gets its treasury, scales, gems, research,
// first messages and the provinces it sees. Every failure ends the program.
#pragma once

// The steps in their order; setupnations runs them all. Each step runs over
// every nation before the next begins.
void nsu_pretenders();    // capitals and pretenders
void nsu_armies();        // forts, start armies and start sites
void nsu_disciples();     // disciples imprisoned with their team's god
void nsu_maps();          // epithets and the maps' own nations
void nsu_capitals();      // names of the capitals
void nsu_extraprovs();    // extra start provinces and their thrones
void nsu_sitepop();       // sites that thin the population; known sites
void nsu_startstate();    // treasury, scales, gems, research, messages
void setupnations();

// The place where imprisoned pretenders wait.
constexpr int PRISONPLACE = -7;
// Thrones put into extra start provinces so far (the --startthrones count).
extern int startthronesplaced;
// The site a start-site key 25 of value v gives under the money multiplier.
int moneysite(int v, int moneymult);
// Imprisonment level of a disciple of a leader at leaderlevel whose own
// design asks for ownlevel.
int discipleprison(int leaderlevel, int ownlevel);
