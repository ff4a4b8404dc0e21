// Names made safe for file names and format strings, display copies of a
// name, numbers as words, and the small sorts of scores and candidates.
#pragma once

// Sanitizers work in place on a buffer of n bytes: they look at characters
// up to the terminator or n, and terminate at n - 1 when no terminator lies
// within n. Every refused character becomes '_'.
//
// safename keeps letters, digits, ',', '.' and '_'; flags 1 also keeps the
// space, flags 2 also keeps '(', ')', '[' and ']'. A name that is only "."
// or ".." has its dots replaced, as in the file-name sanitizers below.
void safename(char *buf, int n, int flags);
// '%', '&', '*', '/', ':', ';', '?', '\\', '|', '~', control characters
// and the space; a name that is only "." or ".." has its dots replaced.
void safefilename(char *buf, int n);
// As safefilename but the space stays.
void safefilename2(char *buf, int n);
// As safefilename2; also the space when spaces is non-zero and every '.'
// when dots is non-zero.
void safefilename3(char *buf, int n, int spaces, int dots);
// A path below a folder of the game: a leading separator, the characters
// '%', '&', '*', ':', ';', '?', '|', '~', control characters and every pair
// of adjacent dots are replaced; inner separators stay.
void saferelpath(char *buf, int n);
// '%' only, so that the text can serve as a printf format.
void nopercent(char *buf, int n);
void spacestounderscores(char *s);   // spaces and tabs, whole text
void lastcompunderscores(char *path); // spaces and tabs after the last '/'

// Display copies in static buffers of 250 characters (249 of the source at
// most). capitalized and lowercased share one buffer; a later call of either
// overwrites the earlier result.
const char *capitalized(const char *s);
const char *lowercased(const char *s);
const char *underscorestospaces(const char *s);
const char *maskedtext(const char *s);  // null for null

// "zeroth" .. "twelfth", "high numbered" for anything else.
const char *ordinalword(int n);
// Direction word for an angle in degrees: 0 east, 90 north, -90 south.
const char *compassname(float deg);

// Stable bubble sorts of keys with companion arrays (null for none) that
// follow every swap. Equal keys keep their order.
void sortints_desc(int *keys, int *vals, int count);
void sortints_asc(int *keys, int *vals, int count);
void sortints_asc2(int *keys, int *vals, int *vals2, int count);
