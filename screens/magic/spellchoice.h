// The spell chooser: the battle spells or rituals of a commander's
// spellbook and items, grouped by school and research level, with path
// filters. It sets a commander's battle spell and starts every ritual order.
#pragma once

// Shows the chooser for the commander (rituals when rituals is set, battle
// spells otherwise) and answers the spell chosen, or -1 when the player
// leaves. monthly, when given, is the "Monthly ritual" toggle it offers.
// A commander without a unit or nation ends the program ("choosespell: bad
// cnr", "choosespell: bad unr", "choosespell: bad owner").
int choosespell(const char *title, int cnr, int rituals, int *monthly);
// Forgets the chooser's scroll place: its next opening starts at the top.
void resetspellscroll();

// What the chooser lists for the commander, in its order (item spells,
// then the spellbook by school and level), with each line's click id and
// whether it is bright; the path filter is -1 for every path. For tests
// and the chooser itself.
struct spellrow {
    int snr;
    int id;
    bool bright;
};
int listspells(int cnr, int rituals, int path, bool globalsonly, spellrow *rows, int cap);
