#include "gamefiles/passhash.h"

#include <cstring>

#include "runtime/log.h"
#include "runtime/seam.h"

namespace {

// While the seam is fixed (tests, a repeated host step) the salts come from
// a generator of their own started from the seam's seed, so that hosting the
// same files twice writes the same password hashes whatever else drew from
// the seam; otherwise the library's own source is used.
uint32_t saltstate = 0;
uint32_t seamrandom()
{
    saltstate ^= saltstate << 13;
    saltstate ^= saltstate >> 17;
    saltstate ^= saltstate << 5;
    return saltstate;
}
void seambuf(void *const buf, const size_t size)
{
    unsigned char *p = static_cast<unsigned char *>(buf);
    for (size_t i = 0; i < size; i++) p[i] = static_cast<unsigned char>(seamrandom() >> 11);
}
const char *seamname() { return "seam"; }
randombytes_implementation seamimpl = {seamname, seamrandom, nullptr, nullptr, seambuf, nullptr};
int useseam()
{
    saltstate = seamentropy() | 1;
    return randombytes_set_implementation(&seamimpl);
}

// The cost of one hash: the library's interactive limits, quick enough for
// a host step that checks every nation's order file.
const unsigned long long PWOPSLIMIT = crypto_pwhash_OPSLIMIT_INTERACTIVE;
const size_t PWMEMLIMIT = crypto_pwhash_MEMLIMIT_INTERACTIVE;

bool sodiumready()
{
    static const int ok = (seamfixed() ? useseam() : 0,
                           sodium_init());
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
