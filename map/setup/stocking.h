// Stocking the provinces of a new world: names, population, resources, the
// variation value, the independents' garrison, the population type and the
// magic sites. Every draw is the game generator's, province by province in
// the order of a shuffled list, so the same seed and map give the same world.
#pragma once

// Base population (tens of people) and base resources of a province.
constexpr int BASEPOP = 1200;
constexpr int BASERES = 60;
// Population type of a province that nothing else gave one.
constexpr int DEFAULTPOPTYPE = 39;

// Stocks every province on a plane that is not cave wall.
void stocklands();
// Stocks one province.
void stockland(int lnr);

// The pieces of one province's stocking, in the order stockland draws them.
int stockpopulation(int lnr);
int stockresources(int lnr);
// Garrison strength: the map's independents setting, else the game's with
// the province's size and throne, else 0.
int garrisonstrength(int lnr);
// Chance in percent of each random site.
int sitechance(int lnr);
// The known site the map asks for with its site bits; the site or -1.
int stockknownsite(int lnr);
// The eight random-site chances; the number of sites placed.
int stockrandomsites(int lnr, int chance);
