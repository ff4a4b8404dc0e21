/*
 * Answers string prompts from a stream and ends the program for boxes that need a window. The
 * short form passes stdin and stdout to the stream form.
 */
#include "gui/dialogs/textroad.h"

#include <cstdlib>

#include "runtime/exit.h"
#include "runtime/platform.h"

namespace {

// Newline is left out on purpose, so both word loops stop at the end of the line.
bool blank(int c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

int textask(const char *title, char *buf, int capacity, FILE *in, FILE *out)
{
    std::fprintf(out, "%s: ", title ? title : "");
    std::fflush(out);
    char word[1000];
    int n = 0;
    int c = std::fgetc(in);
    while (c != EOF && c != '\n' && blank(c)) c = std::fgetc(in);
    while (c != EOF && c != '\n' && !blank(c)) {
        // Longer words are read on but not stored, which keeps word[999] free for the terminator.
        if (n < 999) word[n++] = char(c);
        c = std::fgetc(in);
    }
    word[n] = 0;
    while (c != EOF && c != '\n') c = std::fgetc(in);
    if (buf && capacity > 0) mystrcpy(buf, word, capacity);
    return 1;
}

int textask(const char *title, char *buf, int capacity)
{
    return textask(title, buf, capacity, stdin, stdout);
}

void textrefuse(const char *dialog, const char *text)
{
    fatal("The %s box cannot be shown in text-only mode:\n\n%s", dialog, text ? text : "");
    // fatal returns only when a nested exit is refused; nothing may go on.
    std::abort();
}
