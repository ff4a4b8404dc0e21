// Passwords are never kept or sent in a form that can be read back: the
// world file, turn files and stored designs keep a salted hash. This is the
// one place that fixes how the hash is made.
#pragma once

#include <sodium.h>

constexpr int PWHASHLEN = crypto_pwhash_STRBYTES;  // a stored hash and its end

// Hashes a password into out (PWHASHLEN bytes). An empty password gives an
// empty text: no password. Answers 1, or 0 when hashing failed (out empty).
int hashpassword(const char *plain, char *out);
// 1 when the entered password matches the stored hash; an empty stored
// hash matches only an empty password.
int checkpassword(const char *stored, const char *plain);
// 1 when the text has the form of a stored hash (so it is never hashed twice).
int ispasswordhash(const char *s);
