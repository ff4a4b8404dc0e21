/*
 * Carries order and turn files inside packets, and describes map pictures by name, size and
 * checksum. The file writers load the whole file, make room in the build buffer and append a mark
 * byte, a four-byte length and the bytes, so a packet must already have been begun.
 * readorderfield() takes an order field out of the current packet, and tcp_get2hfile() uses it to
 * store the orders in the game's folder.
 */
#include "net/protocol/filefields.h"

#include <cstdio>
#include <cstring>

#include "net/packet/packet.h"
#include "runtime/checksum.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/folders.h"
#include "runtime/log.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"

namespace {

// The whole file into out; 0 when it cannot be read whole.
int readwhole(const char *path, std::vector<unsigned char> &out)
{
    out.clear();
    FILE *f = openregular(path);
    if (!f) return 0;
    unsigned char chunk[65536];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, f)) > 0) out.insert(out.end(), chunk, chunk + got);
    // fread() answers 0 both at the end and on an error; only ferror() tells them apart, and it
    // has to be asked before fclose().
    const int bad = ferror(f);
    fclose(f);
    return bad ? 0 : 1;
}

// Room for a file of n bytes beside what the message already holds, so a
// file larger than the usual build capacity still goes out whole.
void roomfor(size_t n)
{
    // The spare 1000 bytes cover the mark, the length and small fields after the file: with 200
    // bytes built and a file of 5000, want is 6200.
    const size_t want = static_cast<size_t>(tcp_builtlen()) + n + 1000;
    if (want < (1u << 31) - 1) tcp_growbuffer(static_cast<int>(want));
}

const char *basename_of(const char *path)
{
    const char *slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

}  // namespace

void tcp_put2hfile(const char *gname, int nation_, int number)
{
    dbg("tcp_put2hfile: %s pl:%d\n", gname, nation_);
    fatalif(nation_ < 0 || nation_ >= MAXNATIONS, "tcp_put2hfile: bad player");
    char path[folderlen + 300];
    // A negative number picks the plain "<stem>.2h", any other the numbered "<stem>_<number>.2h".
    if (number < 0)
        snprintf(path, sizeof path, "%s/%s/%s.2h", savepath, gname, nation[nation_].filestem);
    else
        snprintf(path, sizeof path, "%s/%s/%s_%d.2h", savepath, gname, nation[nation_].filestem, number);
    // A missing order file ends in a fatal error, whereas tcp_putturn() sends a missing turn file
    // as an empty one.
    if (!fileexists(path)) {
        dbg("tcp_put2hfile: no 2h file (%s)\n", path);
        fatalerror("2h file not found");
        return;
    }
    std::vector<unsigned char> body;
    if (!readwhole(path, body)) {
        fatalerror("tcp_put2hfile: load failed");
        return;
    }
    roomfor(body.size());
    tcp_pb(',');
    tcp_pi(static_cast<int>(body.size()));
    tcp_pbs(body.data(), static_cast<int>(body.size()));
}

// Answers 1 with the bytes in out, 0 when the field holds no orders, and -1 when it is malformed;
// out is empty in the last two cases. The cursor may have moved even on -1.
int readorderfield(std::vector<unsigned char> &out)
{
    out.clear();
    // Five bytes are the mark and the length, so getint() below cannot run past the end.
    if (tcp_remaining() < 5 || getbyte() != ',') {
        dbg("expected 2h file, got crap\n");
        return -1;
    }
    const int len = getint();
    if (len < 1) {
        if (len < 0) dbg("*** Warning: bad 2h file\n");
        return 0;
    }
    // Checked before the resize, so a wrong length can neither claim a huge block of memory nor
    // fill the orders up with zeros.
    if (len > tcp_remaining()) {
        dbg("expected 2h file, got crap (%d bytes claimed, %d there)\n", len, tcp_remaining());
        return -1;
    }
    out.resize(static_cast<size_t>(len));
    getbytes(out.data(), len);
    return 1;
}

int tcp_get2hfile(const char *gname, int nation_)
{
    dbg("tcp_get2hfile: gname:%s pl:%d\n", gname, nation_);
    fatalif(nation_ < 0 || nation_ >= MAXNATIONS, "g2hf: bad player");
    std::vector<unsigned char> body;
    const int got = readorderfield(body);
    if (got < 0) {
        fatalerror("expected 2h file, got crap");
        return 0;
    }
    dbg("tcp_get2hfile: pl %d len %d\n", nation_, static_cast<int>(body.size()));
    // An empty field leaves the order file already stored as it is.
    if (got == 0) return 0;
    char path[folderlen + 300];
    snprintf(path, sizeof path, "%s/%s", savepath, gname);
    mkdirs(path);
    snprintf(path, sizeof path, "%s/%s/%s.2h", savepath, gname, nation[nation_].filestem);
    dbg("tcp_get2hfile: saving as %s\n", path);
    // Written whole under another name first: a cut write keeps the old file.
    if (trysavefile(path, body.data(), static_cast<int64_t>(body.size())) < 0) {
        fatalerror("Can't write to file! Disc full???");
        return 0;
    }
    return 1;
}

// A missing turn file goes out as '+' with length 0, so the receiver still finds the field in its
// place. A file that exists but cannot be read is fatal.
void tcp_putturn(const char *gname, int nation_)
{
    fatalif(nation_ < 0 || nation_ >= MAXNATIONS, "tcp_ptf");
    dbg("tcp_putturn: gname:%s pl:%d\n", gname, nation_);
    char path[folderlen + 300];
    snprintf(path, sizeof path, "%s/%s/%s.trn", savepath, gname, nation[nation_].filestem);
    std::vector<unsigned char> body;
    if (!fileexists(path)) {
        dbg("tcp_putturn: no turn file (%s)\n", path);
    } else if (!readwhole(path, body)) {
        fatalerror("tcp_putturn: load failed");
        return;
    }
    roomfor(body.size());
    tcp_pb('+');
    tcp_pi(static_cast<int>(body.size()));
    if (!body.empty()) tcp_pbs(body.data(), static_cast<int>(body.size()));
}

// Both results stay 0 unless the answer is 1. An empty file is a success too, so the answer, not
// the size, tells whether the file was there.
int filesizecrc(const char *path, int *size, int *crc)
{
    *size = 0;
    *crc = 0;
    std::vector<unsigned char> body;
    if (!fileexists(path) || !readwhole(path, body)) return 0;
    *size = static_cast<int>(body.size());
    *crc = static_cast<int>(checksum(body.data(), static_cast<int64_t>(body.size())));
    return 1;
}

// Writes the main picture's name, size and checksum, then a record led by the byte 1 for each
// variant found. No end mark is written here; that is left to the caller. Without the main picture
// an empty name and two zeros keep the fields in place, and no variants are looked for.
int putalltgamapinfo(const char *path)
{
    static constexpr const char *variants[] = {
        "_farm", "_farmw", "_forest", "_forestw", "_swamp", "_swampw", "_waste", "_wastew", "_kelp",
        "_kelpw", "_water", "_waterw", "_highland", "_highlandw", "_plain", "_plainw", "_winter"};
    dbg("putalltgamapinfo: base '%s'\n", path);
    int size, crc;
    if (!filesizecrc(path, &size, &crc)) {
        dbg("*** main tga not found '%s'\n", path);
        tcp_pstr("");
        tcp_pi(0);
        tcp_pi(0);
        return 0;
    }
    tcp_pstr(basename_of(path));
    tcp_pi(size);
    tcp_pi(crc);
    char base[2600];
    snprintf(base, sizeof base, "%s", path);
    char *dot = std::strrchr(base, '.');
    const char *slash = std::strrchr(base, '/');
    // Only a dot after the last slash is an extension: "maps/land.tga" becomes "maps/land" and
    // gives "maps/land_farm.tga", while "maps.old/land" keeps its dot.
    if (dot && (!slash || dot > slash)) *dot = 0;
    for (const char *v : variants) {
        char var[2700];
        snprintf(var, sizeof var, "%s%s.tga", base, v);
        if (!filesizecrc(var, &size, &crc)) {
            dbg("%s not found\n", var);
            // A missing variant is no error and writes nothing, so the reader has to go by the
            // names and not by the order.
            continue;
        }
        tcp_pb(1);
        tcp_pstr(basename_of(var));
        tcp_pi(size);
        tcp_pi(crc);
    }
    return 1;
}
