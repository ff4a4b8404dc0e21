// What the scripted test clients share: the script read from their
// arguments, the connection to a server on this machine and packets written
// out in hex.
#pragma once
#include <string>
#include <vector>

#include "net/transport/transport.h"
#include "platform/unix/sockets.h"
#include "runtime/platform.h"

// The arguments joined into one script; its commands are separated by ';'.
inline std::string scripttext(int argc, char **argv)
{
    std::string script;
    for (int i = 1; i < argc; i++) script += std::string(argv[i]) + " ";
    return script;
}

// Connects to 127.0.0.1:PORT through the game's own transport, retrying for
// about four seconds while the server comes up; false when it never answers.
inline bool connectlocal(int port)
{
    if (!socket_init(0, 0)) return false;
    tcp_init(1);
    int tries = 0;
    while (!socket_connect("127.0.0.1", port))
        if (++tries > 200) return false;
        else mysleep(20);
    return true;
}

// The bytes of a hex string such as "4a00ff" (an odd last digit is dropped).
inline std::vector<unsigned char> hexbytes(const std::string &s)
{
    std::vector<unsigned char> b;
    for (size_t i = 0; i + 1 < s.size(); i += 2) b.push_back(static_cast<unsigned char>(std::stoi(s.substr(i, 2), nullptr, 16)));
    return b;
}
