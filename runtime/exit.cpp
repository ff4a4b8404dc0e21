#include "runtime/exit.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/log.h"
#include "runtime/threads.h"

int nocrashbox = 0;
void (*fatalexithook)(int code) = nullptr;

namespace {

constexpr const char *caption = "Något gick fel!";
// The dialog's text starts with the same words, spelt without the ring so
// that any desktop's font shows them.
constexpr const char *boxlead = "Nagot gick fel: ";
constexpr int maxentries = 5;

// Entries into the exit routine. A clean-up step that fails calls the routine
// again; the sixth nested entry is refused so recursion ends. Atomic because
// the network receive thread may end the program while the main thread does.
std::atomic<int> entries{0};

// Set in a forked child that ends without its maker's steps.
bool inchild = false;

using stepfn = void (*)();
constinit stepfn steps[static_cast<int>(teardown::count)] = {};

void runstep(teardown step)
{
    if (void (*fn)() = steps[static_cast<int>(step)]) fn();
}

// Raises the entry counter unless it has reached the limit; answers the new
// count, or 0 when the entry is refused.
int enter()
{
    int n = entries.load();
    do {
        if (n >= maxentries) return 0;
    } while (!entries.compare_exchange_weak(n, n + 1));
    return n + 1;
}

void endprocess(int code)
{
    if (inchild && !fatalexithook) {
        std::fflush(nullptr);
        _exit(code);
    }
    if (fatalexithook) {
        entries = 0;
        fatalexithook(code);
        return;
    }
    std::exit(code);
}

}  // namespace

void setteardown(teardown step, void (*fn)())
{
    const int i = static_cast<int>(step);
    if (i < 0 || i >= static_cast<int>(teardown::count)) return;
    steps[i] = fn;
}

void forkedchild()
{
    for (stepfn &s : steps) s = nullptr;
    inchild = true;
}

void fatalerror(const char *msg)
{
    if (!msg) msg = "";
    int n = enter();
    if (!n) return;
    bool failed = msg[0] != 0;

    if (n > 1) dbg("Något gick fel +%d (%s)!\n", n, msg);
    if (n == 1) runstep(teardown::aichildren);
    if (failed) runstep(teardown::hostack);
    runstep(teardown::gamefiles);
    runstep(teardown::hostlock);
    runstep(teardown::tempfiles);
    if (failed) {
        std::fprintf(stderr, "%s\n", caption);
        std::fprintf(stderr, "%s\n", msg);
        dbg("%s\n", caption);
        dbg("%s\n", msg);
    }
    // The window, the GL context and the audio device belong to the main
    // thread; when another thread ends the program, the process exit frees
    // them instead.
    bool mainthread = onmainthread();
    if (mainthread) runstep(teardown::glflush);
    runstep(teardown::workshop);
    if (mainthread) {
        runstep(teardown::window);
        runstep(teardown::sound);
    }

    if (!failed) {
        endprocess(0);
        return;
    }
    if (!nocrashbox && !inchild) errorbox(msg);
    endprocess(1);
}

void bugcheck(int cond, const char *fmt, ...)
{
    if (!static_cast<short>(cond)) return;
    char buf[5000];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    fatalerror(buf);
}

void fatal(const char *fmt, ...)
{
    char buf[5000];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    fatalerror(buf);
}

// ---------------------------------------------------------------- error dialog

namespace {

bool onpath(const char *tool)
{
    const char *path = std::getenv("PATH");
    if (!path) return false;
    char dir[1024];
    while (*path) {
        const char *end = std::strchr(path, ':');
        size_t len = end ? static_cast<size_t>(end - path) : std::strlen(path);
        if (len > 0 && len < sizeof dir - 64) {
            std::snprintf(dir, sizeof dir, "%.*s/%s", static_cast<int>(len), path, tool);
            struct stat st;
            if (stat(dir, &st) == 0 && S_ISREG(st.st_mode) && access(dir, X_OK) == 0) return true;
        }
        if (!end) break;
        path = end + 1;
    }
    return false;
}

// Runs the tool with an argument vector and waits for it. With `input` the
// text goes to the tool's standard input. Answers the exit status, or -1 when
// it could not run.
int rundialog(char *const argv[], const char *input)
{
    int fds[2] = {-1, -1};
    if (input && pipe(fds) != 0) return -1;
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t pid = fork();
    if (pid < 0) {
        if (input) {
            close(fds[0]);
            close(fds[1]);
        }
        return -1;
    }
    if (pid == 0) {
        if (input) {
            dup2(fds[0], 0);
            close(fds[0]);
            close(fds[1]);
        }
        execvp(argv[0], argv);
        _exit(127);
    }
    if (input) {
        close(fds[0]);
        // The dialog may end without reading; a broken pipe must not end us.
        void (*old)(int) = signal(SIGPIPE, SIG_IGN);
        size_t len = std::strlen(input);
        size_t done = 0;
        while (done < len) {
            ssize_t w = write(fds[1], input + done, len - done);
            if (w <= 0) break;
            done += static_cast<size_t>(w);
        }
        close(fds[1]);
        signal(SIGPIPE, old);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) == -1) {
        if (errno != EINTR) return -1;
    }
    if (!WIFEXITED(status)) return -1;
    // 127: the tool could not be started; 255: it refused its arguments.
    int code = WEXITSTATUS(status);
    return code == 127 || code == 255 ? -1 : code;
}

}  // namespace

void errorbox(const char *msg)
{
    if (!msg) return;
    // Without a display there is nobody to click the box, and a batch run
    // must never wait on one.
    const char *x = std::getenv("DISPLAY");
    const char *w = std::getenv("WAYLAND_DISPLAY");
    if (!(x && x[0]) && !(w && w[0])) return;

    if (onpath("zenity")) {
        char text[5100];
        std::snprintf(text, sizeof text, "--text=%s%s", boxlead, msg);
        char title[64];
        std::snprintf(title, sizeof title, "--title=%s", caption);
        char *argv[] = {const_cast<char *>("zenity"), const_cast<char *>("--error"), const_cast<char *>("--no-markup"),
                        title, text, nullptr};
        if (rundialog(argv, nullptr) >= 0) return;
    }
    if (onpath("xmessage")) {
        // The message goes in on standard input, so no text of it can ever
        // be taken for one of the tool's options.
        char *argv[] = {const_cast<char *>("xmessage"), const_cast<char *>("-center"), const_cast<char *>("-buttons"),
                        const_cast<char *>("OK"), const_cast<char *>("-file"), const_cast<char *>("-"), nullptr};
        char text[5100];
        std::snprintf(text, sizeof text, "%s%s", boxlead, msg);
        rundialog(argv, text);
    }
}
