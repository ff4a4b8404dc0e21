#include "gamefiles/passhash.h"

#include <cstring>

#include "runtime/log.h"

namespace {

// The cost of one hash: the library's interactive limits, quick enough for
// a host step that checks every nation's order file.
const unsigned long long PWOPSLIMIT = crypto_pwhash_OPSLIMIT_INTERACTIVE;
const size_t PWMEMLIMIT = crypto_pwhash_MEMLIMIT_INTERACTIVE;

bool sodiumready()
{
    static const int ok = sodium_init();
    return ok >= 0;
}

}  // namespace

int hashpassword(const char *plain, char *out)
{
    out[0] = 0;
    if (!plain || !plain[0])
        return 1;
    if (!sodiumready())
        return 0;
    if (crypto_pwhash_str(out, plain, strlen(plain), PWOPSLIMIT, PWMEMLIMIT) != 0) {
        mess("hashpassword: out of memory\n");
        out[0] = 0;
        return 0;
    }
    return 1;
}

int checkpassword(const char *stored, const char *plain)
{
    if (!plain)
        plain = "";
    if (!stored || !stored[0])
        return plain[0] == 0;
    if (!ispasswordhash(stored) || !sodiumready())
        return 0;
    if (strnlen(stored, PWHASHLEN) >= (size_t)PWHASHLEN)
        return 0;
    return crypto_pwhash_str_verify(stored, plain, strlen(plain)) == 0;
}

int ispasswordhash(const char *s)
{
    return s && strncmp(s, "$argon2", 7) == 0;
}
