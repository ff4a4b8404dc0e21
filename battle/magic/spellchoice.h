// The candidate filter the two battle-spell choosers share.
#pragma once

struct spellchooser {
    int cnr, unr, nation;
    int fav;           // ordered favourite, 0 none
    int conservative;  // spare with gems
    int gems;          // gems may be used
    int choices;       // spells the commander could cast
    int skipcap;       // percent cap of the skip chance above 50 choices
    const char *who;   // "comp_castspell" or "calcbestspell"
};

// Fills the chooser; -9 when the commander cannot cast now.
int startchoice(spellchooser &ch, int cnr, int fav, int gems, int skipcap, const char *who);
// The random favourite chance of the choice.
int randomfavchance(const spellchooser &ch);
// 0 or a negative refusal when the spell is no candidate, 1 when it is.
int spellcandidate(const spellchooser &ch, int snr, int withmod);
