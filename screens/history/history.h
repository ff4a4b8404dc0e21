// The history replay: the war played again on the world map, month by
// month, from the province history the host step records.
#pragma once

// Replays the recorded months until "Exit"; afterwards the map shows no
// overlay and the background is the turn screen's again.
void playhistory();
