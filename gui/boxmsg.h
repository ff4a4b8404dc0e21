// A modal message box with an "Ok" button; in text mode the text goes to
// standard output.
#pragma once

void boxmsg(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
