// Names of creatures as they read for a count.
#pragma once

// The name for count units into out (at most 79 characters and the end).
char *pluralname(int count, const char *name, char *out);
