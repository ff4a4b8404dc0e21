// The game's end of a connection in a test: a serving (or client) socket
// table with the transport running, torn down and its limits restored
// whatever the test did.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "../nethelp.h"
#include "net/transport/frames.h"
#include "runtime/log.h"

extern char **environ;

namespace netrig {

using namespace nethelp;

class Rig : public testing::Test {
public:
    void SetUp() override
    {
        testing::FLAGS_gtest_death_test_style = "threadsafe";
        oldlevel = debuglevel;
        debuglevel = 0;
        limits = tcplimit();
        sockets = socketset();
    }
    void TearDown() override
    {
        for (int fd : peers)
            if (fd >= 0) close(fd);
        for (int pid : children) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        tcp_deinit();
        socket_deinit();
        tcplimit() = limits;
        socketset() = sockets;
        debuglevel = oldlevel;
    }
    int serve()
    {
        if (!socket_init(0, 1)) return -1;
        tcp_init(8);
        return socket_port();
    }
    int peer(int port, const char *from = nullptr)
    {
        const int fd = rawconnect(port, from);
        peers.push_back(fd);
        return fd;
    }
    // Starts a helper program of the tests (build/tests/NAME) with args.
    int spawn(const char *name, const std::vector<std::string> &args)
    {
        const std::string path = std::string(VRN_BUILD_DATA) + "/../tests/" + name;
        std::vector<char *> argv{const_cast<char *>(path.c_str())};
        for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        int pid = -1;
        if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
        children.push_back(pid);
        return pid;
    }
    // 1 once the child has ended (then its exit code in *code).
    int ended(int pid, int *code = nullptr)
    {
        int st = 0;
        if (waitpid(pid, &st, WNOHANG) != pid) return 0;
        for (auto &c : children)
            if (c == pid) c = -1;
        std::erase(children, -1);
        if (code) *code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        return 1;
    }
    std::vector<int> peers;
    std::vector<int> children;
    tcplimits limits;
    socketsettings sockets;
    int oldlevel = 1;
};

}  // namespace netrig
