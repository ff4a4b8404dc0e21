// The scripted peer: a stand-in for a game process at the other end of a
// connection, honest or not. It connects to (or listens for) one peer and
// plays a script of raw bytes, frames and packets with pauses, cuts and
// floods; it never reads unless told to. The script is its arguments
// joined, commands separated by ';':
//
//   connect PORT [ADDR] [FROM]  connect to ADDR (127.0.0.1), from source address FROM
//   listen PORT                 wait for one peer on 127.0.0.1
//   raw HEX                     bytes as written, e.g. raw 66 48 00000000
//   head K P LEN                a frame head: kind and packing letters, payload length
//   bytes N B                   N bytes of the value B
//   packet TEXT                 a plain packet frame ('f', 'H') holding TEXT
//   zpacket CLAIM N B           a packed packet frame: CLAIM, then zlib of N bytes B
//   zpart CLAIM                 a packed part frame whose stream is garbage
//   zjunk CLAIM                 a packed packet frame whose stream is garbage
//   part TOTAL OFFS N B [crc|full]  a part frame of N bytes B of a TOTAL-byte
//                               packet of bytes B; crc spoils the part's
//                               checksum, full the whole one's
//   ack B0 OK                   an acknowledgement frame
//   drip MS HEX                 the bytes one at a time, MS apart
//   flood N LEN                 N packet frames of LEN bytes
//   read MS                     read and throw away for MS
//   sleep MS                    pause
//   cut                         close at once (reset)
//   close                       close in order
//   say TEXT                    print TEXT on standard output
//
// Exit code 0 when the script ran, 2 on a bad script, 3 when the
// connection could not be made.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/checksum.h"

namespace {

int fd = -1;

void sleepms(int ms)
{
    timespec ts{ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&ts, nullptr);
}

void put(const std::vector<unsigned char> &b)
{
    size_t at = 0;
    while (at < b.size() && fd >= 0) {
        const ssize_t n = send(fd, b.data() + at, b.size() - at, MSG_NOSIGNAL);
        if (n <= 0) return;
        at += static_cast<size_t>(n);
    }
}

void le32(std::vector<unsigned char> &b, uint32_t v)
{
    for (int i = 0; i < 4; i++) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

std::vector<unsigned char> framed(char kind, char packing, const std::vector<unsigned char> &payload)
{
    std::vector<unsigned char> b{static_cast<unsigned char>(kind), static_cast<unsigned char>(packing)};
    le32(b, static_cast<uint32_t>(payload.size()));
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

std::vector<unsigned char> hex(const std::string &s)
{
    std::vector<unsigned char> b;
    std::string h;
    for (char c : s)
        if (isxdigit(static_cast<unsigned char>(c))) h += c;
    for (size_t i = 0; i + 1 < h.size(); i += 2) b.push_back(static_cast<unsigned char>(std::stoi(h.substr(i, 2), nullptr, 16)));
    return b;
}

std::vector<unsigned char> zipped(uint32_t claim, const std::vector<unsigned char> &plain)
{
    uLongf n = compressBound(static_cast<uLong>(plain.size()));
    std::vector<unsigned char> z(n);
    compress(z.data(), &n, plain.data(), static_cast<uLong>(plain.size()));
    z.resize(n);
    std::vector<unsigned char> b;
    le32(b, claim);
    b.insert(b.end(), z.begin(), z.end());
    return b;
}

int connectto(const char *addr, int port, const char *from)
{
    fd = socket(AF_INET, SOCK_STREAM, 0);
    if (from) {
        sockaddr_in s{};
        s.sin_family = AF_INET;
        inet_pton(AF_INET, from, &s.sin_addr);
        if (bind(fd, reinterpret_cast<sockaddr *>(&s), sizeof s) != 0) return 0;
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, addr, &a.sin_addr);
    for (int i = 0; i < 100; i++) {
        if (connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0) return 1;
        sleepms(50);
    }
    return 0;
}

int listenon(int port)
{
    const int l = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(l, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    if (bind(l, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || listen(l, 1) != 0) return 0;
    fd = accept(l, nullptr, nullptr);
    close(l);
    return fd >= 0;
}

void readfor(int ms)
{
    timeval tv{0, 20000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    std::vector<unsigned char> b(65536);
    for (int waited = 0; waited < ms;) {
        const ssize_t n = recv(fd, b.data(), b.size(), 0);
        if (n == 0) return;
        if (n < 0) waited += 20;
    }
}

int run(std::istringstream &cmd, const std::string &op)
{
    if (op == "connect") {
        int port = 0;
        std::string addr = "127.0.0.1", from;
        cmd >> port >> addr >> from;
        return connectto(addr.c_str(), port, from.empty() ? nullptr : from.c_str()) ? 0 : 3;
    }
    if (op == "listen") {
        int port = 0;
        cmd >> port;
        return listenon(port) ? 0 : 3;
    }
    std::string rest;
    if (op == "raw") {
        std::getline(cmd, rest);
        put(hex(rest));
    } else if (op == "head") {
        char k = 0, p = 0;
        uint32_t len = 0;
        cmd >> k >> p >> len;
        std::vector<unsigned char> b{static_cast<unsigned char>(k), static_cast<unsigned char>(p)};
        le32(b, len);
        put(b);
    } else if (op == "bytes") {
        long n = 0;
        int v = 0;
        cmd >> n >> v;
        put(std::vector<unsigned char>(static_cast<size_t>(n), static_cast<unsigned char>(v)));
    } else if (op == "packet") {
        std::getline(cmd, rest);
        if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
        while (!rest.empty() && rest.back() == ' ') rest.pop_back();
        put(framed('f', 'H', std::vector<unsigned char>(rest.begin(), rest.end())));
    } else if (op == "zpacket") {
        uint32_t claim = 0;
        long n = 0;
        int v = 0;
        cmd >> claim >> n >> v;
        put(framed('f', 'J', zipped(claim, std::vector<unsigned char>(static_cast<size_t>(n), static_cast<unsigned char>(v)))));
    } else if (op == "zpart" || op == "zjunk") {
        uint32_t claim = 0;
        cmd >> claim;
        std::vector<unsigned char> b;
        le32(b, claim);
        for (int i = 0; i < 64; i++) b.push_back(static_cast<unsigned char>(0xA5 ^ i));
        put(framed(op == "zpart" ? 'g' : 'f', 'J', b));
    } else if (op == "part") {
        long long total = 0, offs = 0, n = 0;
        int v = 0;
        std::string spoil;
        cmd >> total >> offs >> n >> v >> spoil;
        std::vector<unsigned char> bytes(static_cast<size_t>(n > 0 ? n : 0), static_cast<unsigned char>(v));
        uint32_t full = 0;
        if (total > 0 && total <= (64 << 20)) {
            std::vector<unsigned char> whole(static_cast<size_t>(total), static_cast<unsigned char>(v));
            full = checksum(whole.data(), total);
        }
        if (spoil == "full") full ^= 1;
        uint32_t crc = checksum(bytes.data(), n);
        if (spoil == "crc") crc ^= 1;
        std::vector<unsigned char> b;
        le32(b, static_cast<uint32_t>(total));
        le32(b, full);
        le32(b, static_cast<uint32_t>(offs));
        le32(b, crc);
        b.insert(b.end(), bytes.begin(), bytes.end());
        put(framed('g', 'H', b));
    } else if (op == "ack") {
        int b0 = 0, ok = 0;
        cmd >> b0 >> ok;
        put(framed('h', 'H', {static_cast<unsigned char>(b0), static_cast<unsigned char>(ok)}));
    } else if (op == "drip") {
        int ms = 0;
        cmd >> ms;
        std::getline(cmd, rest);
        for (unsigned char c : hex(rest)) {
            put({c});
            sleepms(ms);
        }
    } else if (op == "flood") {
        long n = 0, len = 0;
        cmd >> n >> len;
        for (long i = 0; i < n; i++)
            put(framed('f', 'H', std::vector<unsigned char>(static_cast<size_t>(len), static_cast<unsigned char>(i))));
    } else if (op == "read") {
        int ms = 0;
        cmd >> ms;
        readfor(ms);
    } else if (op == "sleep") {
        int ms = 0;
        cmd >> ms;
        sleepms(ms);
    } else if (op == "cut") {
        linger l{1, 0};
        setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
        close(fd);
        fd = -1;
    } else if (op == "close") {
        close(fd);
        fd = -1;
    } else if (op == "say") {
        std::getline(cmd, rest);
        std::printf("%s\n", rest.c_str() + (rest.empty() ? 0 : 1));
        std::fflush(stdout);
    } else {
        std::fprintf(stderr, "netpeer: unknown command '%s'\n", op.c_str());
        return 2;
    }
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    std::string script;
    for (int i = 1; i < argc; i++) script += std::string(argv[i]) + " ";
    std::stringstream all(script);
    std::string line;
    while (std::getline(all, line, ';')) {
        std::istringstream cmd(line);
        std::string op;
        if (!(cmd >> op)) continue;
        if (op != "connect" && op != "listen" && fd < 0 && op != "sleep" && op != "say") continue;
        const int r = run(cmd, op);
        if (r) return r;
    }
    if (fd >= 0) close(fd);
    return 0;
}
