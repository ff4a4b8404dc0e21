// Random pretenders: a complete, legal design for a nation nobody designs a
// god for (computer nations, the design screen's random god, the arena).
#pragma once

// Designs the nation's pretender with extra design points on top of the
// budget and answers its commander; a negative godtype is worked out. The
// nation's pretender becomes the new god. Stops the program when the nation
// has no legal chassis at all.
int randgod(int nation, int extra, int godtype);
// Spends the points a design has left on its scales and dominion, or wins
// back points it lacks; answers the final design points.
int finetune(int nation, int cnr, int godtype, int extra);
// The fighting value of one unit of the type, judged on a unit made and
// removed at once; 10 when none can be made.
int summonstr(int mnr);
