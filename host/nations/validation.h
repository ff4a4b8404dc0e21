// The validation of standing orders and battle scripts: what no longer fits
// is reset before the month's work (and the orders once more at its end),
// and pacts are enforced by the game's diplomacy setting.
#pragma once

void validatecomorders();
void validatebatscripts();
// 1 when the commander can still cast the spell in battle.
int canscriptspell(int cnr, int snr);
