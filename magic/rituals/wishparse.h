// Reading a wish: the player's words become a wish kind and its value in
// the commander's host-order arguments 2 and 3, when the order is given.
// The host step only carries the wish out (wishes.h); it never asks.
#pragma once

// Wish kinds, kept in host-order argument 2.
enum wishkind : int {
    wk_nothing = 10000, wk_item, wk_monster, wk_bloodslaves, wk_gold, wk_gems, wk_magic,
    wk_strength, wk_armageddon, wk_dominion, wk_troops, wk_food, wk_population, wk_death,
    wk_goddeath, wk_provinces, wk_none16, wk_experience, wk_horror, wk_uncurse,
};

constexpr int WISHLEN = 45;  // the longest wish the prompt takes

// Reads the text as a wish of the commander and writes the kind and value
// into his host-order arguments 2 and 3. 1 understood, 0 the commander has
// no unit, -1 nothing wishable named, -2 a monster that may not be wished
// for (the arguments are then left as they were).
int wish(int cnr, const char *text);

// What the prompt makes of one answer.
enum wishanswer : int {
    wa_given = 1,     // the wish is set in the order
    wa_giveup = 0,    // the player gave up: no wish is set
    wa_refused = -1,  // not understood; *refusal holds the text to show
};
constexpr const char *wishquestion = "What do you wish for?";
constexpr const char *wishtoopowerful = "The wish ritual is not powerful enough for that";
constexpr const char *wishcannot = "I cannot give you that";
// One answer of the prompt: gives up on "nothing", "nil", "exit" or an
// empty text; drops one leading "a ", "an ", "many ", "lots of " or "a lot
// of "; tries the text, then without a leading "the ", then with "the " in
// front. On a refusal *refusal (may be null) is set to the text to show and
// the prompt asks again. Texts past WISHLEN characters are cut there.
int wishanswer_text(int cnr, const char *answer, const char **refusal);
