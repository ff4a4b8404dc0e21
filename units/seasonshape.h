// The forms a unit takes by the season and the land it stands in.
#pragma once

// Changes a living unit to the form the season, dominion, battle, water or
// land, forest or plain and home or foreign province call for; the damage it
// has taken stays taken.
void seasonshape(int unr);
// seasonshape for every unit in use. The kinds that take no form by their
// surroundings are asked once a walk and their units passed by.
void updateshapes();
// 1: updateshapes asks every unit in use through seasonshape (the plain
// road, for the tests that hold both roads equal).
extern int shapesplain;
