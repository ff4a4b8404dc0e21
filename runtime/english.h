// The English fix-up that generated texts pass before display: a count of
// one before a plural, doubled articles, a plus sign before a negative
// number. A fixed list of literal rules in a fixed order, not a grammar.
#pragma once

// Repairs the text in place; size is the buffer's size with the terminator
// and bounds every replacement. A non-zero capitalise raises a lower-case
// first letter.
void fixtext(char *text, int size, int capitalise);
// fixtext on a text whose buffer is exactly as large as the text.
void fixtext2(char *text, int capitalise);
