// The small grammar of turn messages: names of creatures as they read for a
// count, the indefinite article and "was"/"were". Pronouns, which need the
// unit's monster type, are in world/units/pronoun.h.
#pragma once

constexpr int PLURALLEN = 80;  // a plural name: 79 characters and the end

// The name in its form for count into out, which holds PLURALLEN bytes.
// Only a count of exactly 1 keeps the singular; 0 and negative counts read
// as plurals ("0 Swordsmen").
char *pluralname(int count, const char *name, char *out);
// The plural of name for count in the next of five rotating buffers, so that
// up to five plurals can stand in one message. The buffer is reused on the
// sixth call after this one.
const char *pluralname_buf(const char *name, int count);
// "An"/"an" before a word starting with a vowel, "A"/"a" otherwise (also for
// no word).
const char *article_A(const char *word);
const char *article_a(const char *word);
// "was" for 1 and -1, "were" for every other count.
const char *wasword(int count);
