// Shape changes that belong to the unit itself: the switch to the other
// form its type names, and the stepwise change of form as its hit points
// cross the thresholds of shrinking and growing creatures.
#pragma once

// 1 when the unit took its other form, 0 when it has none or the new form
// cannot live there or would not survive the damage taken.
int shapechange(int unr);
void hpshapechange(int unr);
