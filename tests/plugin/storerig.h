// The stand-in store service for a test: started in a private folder of its
// own (socket and store), pointed at through VRN6_STORE_SOCKET, driven with
// control lines and stopped (the folder removed) when the rig goes.
#pragma once

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <limits.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "plugin/standin/storeline.h"

namespace wstest {

namespace fs = std::filesystem;

// The build folder: the test programs live in its tests/ folder.
inline std::string builddir()
{
    char real[PATH_MAX + 1];
    const ssize_t n = readlink("/proc/self/exe", real, PATH_MAX);
    real[n > 0 ? n : 0] = 0;
    return fs::path(real).parent_path().parent_path().string();
}

inline std::string readall(const fs::path &p)
{
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

inline void writeall(const fs::path &p, const std::string &s)
{
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f << s;
}

struct storerig {
    fs::path dir, sock, root;
    pid_t pid = -1;
    std::string oldenv;
    bool hadenv = false;

    storerig()
    {
        char t[] = "/tmp/vrn6wsXXXXXX";
        dir = mkdtemp(t);
        sock = dir / "s" / "store.sock";
        root = dir / "root";
        if (const char *e = std::getenv("VRN6_STORE_SOCKET")) {
            hadenv = true;
            oldenv = e;
        }
        setenv("VRN6_STORE_SOCKET", sock.c_str(), 1);
    }
    ~storerig()
    {
        stop();
        if (hadenv) setenv("VRN6_STORE_SOCKET", oldenv.c_str(), 1);
        else unsetenv("VRN6_STORE_SOCKET");
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    storerig(const storerig &) = delete;
    storerig &operator=(const storerig &) = delete;

    // Starts the service with the options; true once its socket answers.
    bool start(const std::vector<std::string> &options = {})
    {
        const std::string prog = builddir() + "/vrn6store";
        std::vector<std::string> args = {prog, "--socket", sock.string(), "--root", root.string()};
        args.insert(args.end(), options.begin(), options.end());
        pid = fork();
        if (pid == 0) {
            std::vector<char *> argv;
            for (auto &a : args) argv.push_back(const_cast<char *>(a.c_str()));
            argv.push_back(nullptr);
            if (!freopen("/dev/null", "w", stdout)) _exit(126);
            execv(prog.c_str(), argv.data());
            _exit(127);
        }
        for (int i = 0; i < 500; i++) {
            if (ask({"start", "0"}).size() > 0) return true;
            int st;
            if (waitpid(pid, &st, WNOHANG) == pid) {
                pid = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    void stop()
    {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        int st;
        waitpid(pid, &st, 0);
        pid = -1;
    }

    // One request on a connection of its own: the answer's fields after the
    // number, empty when the service cannot be reached.
    std::vector<std::string> ask(std::vector<std::string> req) const
    {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::snprintf(a.sun_path, sizeof a.sun_path, "%s", sock.c_str());
        std::vector<std::string> out;
        if (fd < 0) return out;
        if (connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
            close(fd);
            return out;
        }
        req.insert(req.begin(), "1");
        const std::string line = storeline::join(req);
        if (send(fd, line.data(), line.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(line.size())) {
            std::string in;
            char buf[4096];
            ssize_t n;
            while (in.find('\n') == std::string::npos && (n = recv(fd, buf, sizeof buf, 0)) > 0) in.append(buf, n);
            std::vector<std::string> f;
            if (in.find('\n') != std::string::npos && storeline::split(in.substr(0, in.find('\n')), f) && f.size() > 1)
                out.assign(f.begin() + 1, f.end());
        }
        close(fd);
        return out;
    }
    // A control line: true when the service took it.
    bool control(std::vector<std::string> words) const
    {
        words.insert(words.begin(), "control");
        const auto a = ask(words);
        return !a.empty() && a[0] == "ok";
    }
    // An item's metadata field as the store keeps it; "" when missing.
    std::string meta(uint64_t id, const std::string &key) const
    {
        std::istringstream in(readall(root / "items" / std::to_string(id) / "meta.txt"));
        std::string line;
        std::vector<std::string> f;
        while (std::getline(in, line))
            if (storeline::split(line, f) && f.size() == 2 && f[0] == key) return f[1];
        return "";
    }
    int itemcount() const
    {
        std::error_code ec;
        int n = 0;
        for (auto it = fs::directory_iterator(root / "items", ec); !ec && it != fs::directory_iterator(); ++it) n++;
        return n;
    }
};

}  // namespace wstest
