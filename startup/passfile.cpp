/*
 * Takes a password from the first line of a file, ending the program through fatal when the file
 * or its content will not do.
 */
#include "startup/passfile.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "runtime/fileops.h"
#include "runtime/platform.h"
#include "runtime/exit.h"

namespace {

struct fileclose {
    void operator()(std::FILE *f) const { std::fclose(f); }
};

}  // namespace

void readpassfile(const char *option, const char *path, char *out, int size)
{
    std::unique_ptr<std::FILE, fileclose> f(openregular(path));
    if (!f) fatal("%s: can't read %.200s", option, path);
    char line[256];
    if (!std::fgets(line, sizeof line, f.get())) line[0] = 0;
    line[std::strcspn(line, "\r\n")] = 0;
    const int len = static_cast<int>(std::strlen(line));
    if (len == 0) fatal("%s: no password in %.200s", option, path);
    // A length equal to size is refused too, since the closing zero needs a byte: a 16-byte out
    // holds 15 characters.
    if (len >= size) fatal("%s: password in %.200s is longer than %d characters", option, path, size - 1);
    mystrcpy(out, line, size);
}
