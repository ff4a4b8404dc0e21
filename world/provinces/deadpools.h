// The province's pools of the dead, which dying battle units fill and the
// raising of the dead draws on.
#pragma once

// One more body in the province's common dead and dead soldiers.
void addbattledead(int lnr);
