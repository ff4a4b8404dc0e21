// The battle scene as the viewer calls it: the units, their marks and the
// square overlays made ready for the frame. Its home is the battle view's
// scene code; until that lands a stand-in here draws nothing more than the
// frame loop draws on its own (the stand-in is weak, so the scene's own
// definition takes its place wherever both are linked).
#pragma once

void batscene();
