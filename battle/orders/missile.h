// Missile fire: aiming and shooting.
#pragma once

// Starts aiming at the target: the number of weapons that can fire.
int shoot(int unr, int target);
// Fires the aimed shot: the best result of the unit's group.
int fire(int unr, int target, int aim);
