// The announcement every nation reads when a global enchantment comes into
// force.
#pragma once

// Appends to message m the announcement of enchantment enchnr, cast by the
// nation caster, as the recipient nation reads it: a heading, the telling
// text and, for a nation outside the caster's team, a warning paragraph.
// Answers 0, or the non-zero team answer when the recipient is on the
// caster's team and the text ends after the announcement. A caster nation
// outside 0..499 or without a pretender stops the program.
int GEM(int m, int recipient, int caster, int enchnr);

// The announcement and the warning of an enchantment number, with
// placeholders in braces: {god} {title} {nation} {throne} {he} {his} {him}
// {himself} {He} {His} and {rthrone} (the reader's throne). nullptr when
// the number has no text of its own.
struct gemtext {
    int enchnr;
    const char *announce;
    const char *warning;  // nullptr: no warning paragraph
};
const gemtext *gemtextof(int enchnr);
