// The recruiting phase: the commander and unit queues of every province,
// paid from its recruitment points, resources and holy points, with what
// is left carried to the next month up to the cost of the recruit that
// waits; leftover resources mend the troops' damaged equipment.
#pragma once

// Set while the phase runs (new units read it when their age is set).
extern int recruitingnow;

void host_bua();
// One province's month of recruiting.
void recruitprovince(int lnr);
