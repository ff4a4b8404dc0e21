// The stand-in store's API library (libsteam_api.so): each call of the
// interface becomes one request line to the stand-in store service, whose
// socket the environment setting VRN6_STORE_SOCKET names. Creations and
// updates are answered "pending"; their results are fetched and handed to
// the bound receivers only inside SteamAPI_RunCallbacks, on the caller's
// thread, as the store's own library does. A service that cannot be
// reached fails the start like a store that is not running; one that goes
// away or answers garbage ends the connection, and every call still
// pending then completes with k_EResultNoConnection.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "plugin/standin/steam_api.h"
#include "plugin/standin/storeline.h"

namespace {

// Turns each interface call into one blocking exchange: the methods of ugc build the fields, ask
// numbers and sends them and waits for the answer, and field picks the numbers out of it. All of
// it shares the one api state without a lock, so two threads must not be inside at once.
// SteamAPI_InitEx has to connect first. CreateItem and SubmitItemUpdate then yield a call number,
// which SteamAPI_RegisterCallResult puts into a pending slot and SteamAPI_RunCallbacks asks about
// until deliver can hand the result over.
constexpr const char *socketenv = "VRN6_STORE_SOCKET";
constexpr int answerwaitms = 5000;  // a service slower than this counts as gone
// Calls that may wait for a result at once; a registration beyond them is not kept.
constexpr int maxpending = 16;

// A zero call marks a free slot, so assigning pendingcall{} is what releases one. The kind tells
// deliver which result type to build.
struct pendingcall {
    SteamAPICall_t call;
    CCallbackBase *receiver;
    int kind;
};

struct apistate {
    int fd = -1;
    bool started = false;
    uint64_t nextreq = 1;
    // Bytes received after the last whole line. closeconn has to drop them, or a new connection
    // would start with leftovers of the old one.
    std::string inbuf;
    pendingcall pending[maxpending] = {};
    bool running = false;  // inside SteamAPI_RunCallbacks
};
apistate api;

void closeconn()
{
    if (api.fd >= 0) close(api.fd);
    api.fd = -1;
    api.inbuf.clear();
}

bool sendall(const std::string &s)
{
    size_t done = 0;
    while (done < s.size()) {
        // MSG_NOSIGNAL turns a vanished service into an error here; a SIGPIPE would by default end
        // the whole host process.
        const ssize_t n = send(api.fd, s.data() + done, s.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool readline(std::string &line)
{
    for (;;) {
        const size_t nl = api.inbuf.find('\n');
        if (nl != std::string::npos) {
            line = api.inbuf.substr(0, nl);
            api.inbuf.erase(0, nl + 1);
            return true;
        }
        // Reached with no line break in the buffer, so a service that sends on without one is
        // given up after maxline bytes (1048576) and at most one more read.
        if (api.inbuf.size() > storeline::maxline) return false;
        pollfd p = {api.fd, POLLIN, 0};
        // The wait starts afresh with each piece received, so answerwaitms bounds the silence
        // between pieces, not the time for the whole line.
        const int r = poll(&p, 1, answerwaitms);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        char buf[4096];
        const ssize_t n = recv(api.fd, buf, sizeof buf, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        api.inbuf.append(buf, static_cast<size_t>(n));
    }
}

// One request and its answer's fields after the number; false (and the
// connection closed) when the service is gone or answers garbage.
bool ask(std::vector<std::string> req, std::vector<std::string> &answer)
{
    answer.clear();
    if (api.fd < 0) return false;
    const uint64_t num = api.nextreq++;
    req.insert(req.begin(), std::to_string(num));
    std::string line;
    std::vector<std::string> f;
    uint64_t got = 0;
    // The answer must echo the number just sent and carry at least one more field, so a true
    // return means that answer is not empty. For request 7 the line "7 ok 12" leaves {"ok", "12"},
    // while "6 ok 12" closes the connection.
    if (!sendall(storeline::join(req)) || !readline(line) || !storeline::split(line, f) || f.size() < 2 ||
        !storeline::number(f[0], got) || got != num) {
        std::printf("store: connection to the store service lost\n");
        std::fflush(stdout);
        closeconn();
        return false;
    }
    answer.assign(f.begin() + 1, f.end());
    return true;
}

bool askok(std::vector<std::string> req, std::vector<std::string> &answer)
{
    // False may also mean a plain "fail" or "error" from the service, which leaves the connection
    // open, unlike a false from ask.
    return ask(std::move(req), answer) && !answer.empty() && answer[0] == "ok";
}

uint64_t field(const std::vector<std::string> &a, size_t i)
{
    // A missing or malformed field reads as 0, which callers pass on as no call, no handle or an
    // invalid status.
    uint64_t v = 0;
    if (i < a.size() && storeline::number(a[i], v)) return v;
    return 0;
}

class ugc final : public ISteamUGC {
public:
    SteamAPICall_t CreateItem(AppId_t app, EWorkshopFileType type) override
    {
        std::vector<std::string> a;
        if (!askok({"create", std::to_string(app), std::to_string(static_cast<int>(type))}, a)) return 0;
        return field(a, 1);
    }
    UGCUpdateHandle_t StartItemUpdate(AppId_t app, PublishedFileId_t id) override
    {
        std::vector<std::string> a;
        if (!askok({"update", std::to_string(app), std::to_string(id)}, a)) return 0;
        return field(a, 1);
    }
    bool SetItemTitle(UGCUpdateHandle_t h, const char *s) override { return set(h, "SetItemTitle", s); }
    bool SetItemDescription(UGCUpdateHandle_t h, const char *s) override
    {
        return set(h, "SetItemDescription", s);
    }
    bool SetItemVisibility(UGCUpdateHandle_t h, ERemoteStoragePublishedFileVisibility v) override
    {
        // The temporary string lives until set has returned, so its pointer stays valid long
        // enough.
        return set(h, "SetItemVisibility", std::to_string(static_cast<int>(v)).c_str());
    }
    bool SetItemContent(UGCUpdateHandle_t h, const char *s) override { return set(h, "SetItemContent", s); }
    bool SetItemPreview(UGCUpdateHandle_t h, const char *s) override { return set(h, "SetItemPreview", s); }
    SteamAPICall_t SubmitItemUpdate(UGCUpdateHandle_t h, const char *note) override
    {
        std::vector<std::string> a;
        if (!askok({"submit", std::to_string(h), note ? note : ""}, a)) return 0;
        return field(a, 1);
    }
    EItemUpdateStatus GetItemUpdateProgress(UGCUpdateHandle_t h, uint64_t *processed, uint64_t *total) override
    {
        std::vector<std::string> a;
        if (!askok({"progress", std::to_string(h)}, a)) return k_EItemUpdateStatusInvalid;
        // The fields are "ok", status, bytes done and total. After a failed request both outputs
        // keep what the caller put there.
        if (processed) *processed = field(a, 2);
        if (total) *total = field(a, 3);
        const uint64_t st = field(a, 1);
        return st <= 5 ? static_cast<EItemUpdateStatus>(st) : k_EItemUpdateStatusInvalid;
    }
    uint32_t GetNumSubscribedItems() override
    {
        std::vector<std::string> a;
        // Asking for at most 0 ids brings back the count alone.
        if (!askok({"subscribed", "0"}, a)) return 0;
        return static_cast<uint32_t>(field(a, 1));
    }
    uint32_t GetSubscribedItems(PublishedFileId_t *ids, uint32_t max) override
    {
        std::vector<std::string> a;
        if (!ids || !askok({"subscribed", std::to_string(max)}, a)) return 0;
        uint32_t n = 0;
        // a[1] is the full count and the ids start at a[2]. With three subscribed and a max of 2,
        // the service sends "ok", 3 and two ids, and 2 is returned.
        for (size_t i = 2; i < a.size() && n < max; i++) ids[n++] = field(a, i);
        return n;
    }
    bool GetItemInstallInfo(PublishedFileId_t id, uint64_t *size, char *folder, uint32_t foldersize,
                            uint32_t *timestamp) override
    {
        std::vector<std::string> a;
        if (!askok({"install", std::to_string(id)}, a) || field(a, 1) != 1) return false;
        if (size) *size = field(a, 2);
        if (timestamp) *timestamp = 0;
        if (folder && foldersize > 0) {
            const std::string f = a.size() > 3 ? a[3] : "";
            // Cuts the path so that the zero byte fits: a foldersize of 8 takes at most 7 bytes.
            // The test for 0 above keeps the subtraction from wrapping around.
            const size_t n = f.size() < foldersize - 1 ? f.size() : foldersize - 1;
            std::memcpy(folder, f.data(), n);
            folder[n] = 0;
        }
        return true;
    }

private:
    static bool set(UGCUpdateHandle_t h, const char *what, const char *value)
    {
        std::vector<std::string> a;
        return askok({"set", std::to_string(h), what, value ? value : ""}, a);
    }
};
ugc theugc;

void deliver(pendingcall &p, const std::vector<std::string> &a, bool lost)
{
    CCallbackBase *r = p.receiver;
    const int kind = p.kind;
    // The slot is freed before Run because the receiver may register its next call from inside it
    // and get this very slot; clearing it afterwards would wipe that call out.
    p = pendingcall{};
    const EResult res = lost ? k_EResultNoConnection : static_cast<EResult>(field(a, 1));
    const PublishedFileId_t id = lost ? 0 : field(a, 2);
    const bool legal = !lost && field(a, 3) == 1;
    if (kind == CreateItemResult_t::k_iCallback) {
        CreateItemResult_t c{res, id, legal};
        r->Run(&c, lost);
    } else {
        // The legal flag and the id stand in the other order here than in CreateItemResult_t.
        SubmitItemUpdateResult_t s{res, legal, id};
        r->Run(&s, lost);
    }
}

}  // namespace

S_API ESteamAPIInitResult SteamAPI_InitEx(char *errmsg)
{
    if (errmsg) errmsg[0] = 0;
    if (api.started) return k_ESteamAPIInitResult_OK;
    const char *path = std::getenv(socketenv);
    sockaddr_un addr{};
    if (!path || !*path || std::strlen(path) >= sizeof addr.sun_path) return k_ESteamAPIInitResult_NoSteamClient;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return k_ESteamAPIInitResult_NoSteamClient;
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, path);
    if (connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        close(fd);
        return k_ESteamAPIInitResult_NoSteamClient;
    }
    api.fd = fd;
    std::vector<std::string> a;
    if (!askok({"start", "0"}, a)) {
        // Needed for a service that answers with something other than "ok"; after a lost
        // connection ask has closed it already and this changes nothing.
        closeconn();
        return k_ESteamAPIInitResult_NoSteamClient;
    }
    api.started = true;
    return k_ESteamAPIInitResult_OK;
}

S_API void SteamAPI_RunCallbacks()
{
    // A receiver that calls this function from inside Run gets straight back instead of starting a
    // second pass.
    if (!api.started || api.running) return;
    api.running = true;
    for (pendingcall &p : api.pending) {
        if (!p.call) continue;
        std::vector<std::string> a;
        // One failed ask sets the descriptor to -1, so the asks for the remaining slots fail at
        // once and their calls complete as lost in this same pass.
        if (!ask({"result", std::to_string(p.call)}, a)) {
            deliver(p, a, true);
            continue;
        }
        // "pending" keeps the slot for the next pass. Other answers, such as "error" for a call
        // number the service does not know, complete the call as lost although the connection
        // stays open.
        if (!a.empty() && a[0] == "done") deliver(p, a, false);
        else if (a.empty() || a[0] != "pending") deliver(p, a, true);
    }
    api.running = false;
}

S_API void SteamAPI_Shutdown()
{
    closeconn();
    api.started = false;
    // Waiting calls are dropped without running their receivers.
    for (pendingcall &p : api.pending) p = pendingcall{};
}

S_API void *SteamAPI_FindInterface(const char *version)
{
    if (!api.started || !version || std::strcmp(version, STEAMUGC_INTERFACE_VERSION) != 0) return nullptr;
    return static_cast<ISteamUGC *>(&theugc);
}

S_API void SteamAPI_RegisterCallResult(CCallbackBase *receiver, SteamAPICall_t call, int kind)
{
    if (!receiver || !call) return;
    // deliver treats whatever is not a creation as a submit, so other kinds have to be kept out
    // here.
    if (kind != CreateItemResult_t::k_iCallback && kind != SubmitItemUpdateResult_t::k_iCallback) return;
    for (pendingcall &p : api.pending)
        if (!p.call) {
            p = pendingcall{call, receiver, kind};
            return;
        }
}

S_API void SteamAPI_UnregisterCallResult(CCallbackBase *receiver, SteamAPICall_t call)
{
    for (pendingcall &p : api.pending)
        if (p.call == call && p.receiver == receiver) p = pendingcall{};
}
