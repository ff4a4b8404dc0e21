// Turning a chosen ritual into a commander's order: its target, the gems
// put into it, a wish's words.
#pragma once

// Gives the commander the order to cast the ritual (from a carried item
// when itemspell is set), asking for what it needs: a target province in
// range, an enchantment, a unit or a commander, a fort type, a laboratory
// item, the gems and a wish. 1 the order is set; 0 cancelled or refused;
// -9 a spell below 1; a negative refusal of the ritual rules (ccls); -18 a
// laboratory item too heavy to send. The gems and the item are set aside
// through the order rules, and come back when the order is reset. A
// commander past the table ends the program ("castrit: bad cnr").
int castritual(int cnr, int snr, int itemspell);
// The gems the player puts into the spell: its cost, and more through the
// Boost Spell dialog where the spell takes them, never past the stock nor
// 100 per level of the path (own gems: the commander's, at most his level).
// 0 for a Holy spell; -1 when the stock is short or the player cancels.
// Without owngems the amount leaves the nation's treasury.
int choosevis(int cnr, int snr, int owngems);
// The gems choosevis would take, without taking them: the amount the
// player settled on, 0 for Holy, -1 short or cancelled.
int boostgems(int cnr, int snr, int owngems);
// Asks "What do you wish for?" until the words name a wish (recorded in
// the commander's order arguments 2 and 3: 1) or the player gives up (-1).
int wishprompt(int cnr);
