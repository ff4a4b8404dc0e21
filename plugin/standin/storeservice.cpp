// The stand-in store service (vrn6store): a small program that plays the
// workshop store for the plug-in's tests and for developers. It listens on
// a Unix-domain socket (mode 0600, in a folder only its user may enter) and
// keeps its store as plain files below the root folder:
//   ROOT/nextid              the id the next created item gets (text)
//   ROOT/items/ID/meta.txt   an item's metadata, "key<tab>value" lines
//   ROOT/items/ID/content/   the item's content as last uploaded
//   ROOT/items/ID/preview    its preview file
//   ROOT/subscribed          the subscribed ids, one a line, in order
//   ROOT/installed           "ID<tab>FOLDER" lines of installed items
// A test may write the last two itself. Usage:
//   vrn6store --socket PATH --root FOLDER [controls]
// where each control is an option taking the control line's words
// ("--steps 5", "--install 7 /some/folder"); see runcontrol.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "plugin/standin/storeline.h"

namespace fs = std::filesystem;
using storeline::number;

namespace {

// Runs a single-threaded poll loop: main accepts connections and gives readable ones to serve,
// which cuts the bytes into lines, has handle work out the answer and sends it back under the
// request's number. An update grows from a draft ("update", "set") into a job ("submit"), and the
// job advances when its "result" is polled, not with time; the last poll runs commit. Jobs, drafts
// and controls live in memory and are shared by all clients. Ids, subscriptions and installs are
// read from their files for each request, so a file a test has edited counts at once.
constexpr uint64_t firstid = 7000000001ull;  // above 32 bits' worth of ids, so the low half shows in logs
// With 2 parts an update answers "pending" 3 + 2 = 5 times and completes at the sixth "result".
constexpr int defaultsteps = 2;
constexpr int maxclients = 32;

// A refusal is settled when the call is made but reported when its result is polled. Jobs stay in
// the map once done, so the same answer can be fetched again.
struct job {
    bool update = false;  // else a creation
    int stage = 0;        // polls answered so far
    uint64_t id = 0;
    uint64_t handle = 0;
    int refuse = 0;  // result code decided at submit, 0 none
    bool legal = false;
    bool done = false;
    int result = 0;  // once done
};

// Outlives the submit, because commit reads the fields at the last poll and "progress" finds the
// job through call.
struct draft {
    uint64_t id = 0;
    // The submit adds its own text under the key "note".
    std::map<std::string, std::string> fields;  // setter name -> value
    uint64_t call = 0;                          // the submit's call, 0 before
};

// What the coming requests will meet. steps stays in force until changed; each of the others is
// cleared by the request that uses it up, and legal goes to whichever creation or submit comes
// first.
struct controls {
    int refusecreate = 0;
    bool legal = false;
    bool missingcontent = false;
    int steps = defaultsteps;
    std::string failsetter;
    bool dropupload = false;
};

// An fd of -1 marks a free slot; in keeps an unfinished line between two reads.
struct client {
    int fd = -1;
    std::string in;
};

std::string root, sockpath;
controls ctl;
std::map<uint64_t, job> jobs;      // by call
std::map<uint64_t, draft> drafts;  // by update handle
// Both start at 1 because 0 means failure to the API library and "not submitted" in a draft.
uint64_t nextcall = 1, nexthandle = 1;
client clients[maxclients];
// Set by the signal handler and by the "quit" control; this type is one a handler may write while
// the main loop reads it.
volatile sig_atomic_t stopping = 0;

void onsignal(int) { stopping = 1; }

// A missing file reads as an empty string, which the callers count on: a fresh root has no nextid,
// subscribed or installed file yet.
std::string readfile(const fs::path &p)
{
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

void writefile(const fs::path &p, const std::string &s)
{
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f << s;
}

std::vector<uint64_t> subscribed()
{
    std::vector<uint64_t> ids;
    std::istringstream in(readfile(fs::path(root) / "subscribed"));
    std::string line;
    uint64_t v;
    // Lines that are not a whole decimal number are skipped, and so disappear with the next
    // putsubscribed.
    while (std::getline(in, line))
        if (number(line, v)) ids.push_back(v);
    return ids;
}

void putsubscribed(const std::vector<uint64_t> &ids)
{
    std::string s;
    for (uint64_t v : ids) s += std::to_string(v) + "\n";
    writefile(fs::path(root) / "subscribed", s);
}

// Installed items in file order: id -> folder.
std::vector<std::pair<uint64_t, std::string>> installed()
{
    std::vector<std::pair<uint64_t, std::string>> out;
    std::istringstream in(readfile(fs::path(root) / "installed"));
    std::string line;
    while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        uint64_t v;
        // Splits at the first tab, so later tabs belong to the folder. The folder is raw text
        // here, not percent-encoded as in meta.txt.
        if (tab == std::string::npos || !number(line.substr(0, tab), v)) continue;
        out.emplace_back(v, line.substr(tab + 1));
    }
    return out;
}

void putinstalled(const std::vector<std::pair<uint64_t, std::string>> &items)
{
    std::string s;
    for (auto &[id, folder] : items) s += std::to_string(id) + "\t" + folder + "\n";
    writefile(fs::path(root) / "installed", s);
}

uint64_t folderbytes(const fs::path &dir)
{
    uint64_t n = 0;
    std::error_code ec;
    // A folder that does not exist sets ec and ends the loop at once, which gives 0. The
    // error-code forms keep a file system error from throwing and ending the service.
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec)) n += it->file_size(ec);
    return n;
}

fs::path itemdir(uint64_t id) { return fs::path(root) / "items" / std::to_string(id); }

uint64_t takeid()
{
    uint64_t id = firstid;
    const std::string s = readfile(fs::path(root) / "nextid");
    uint64_t v;
    // A missing, malformed or zero counter falls back to firstid. With "42" in the file this
    // returns 42 and leaves 43; with no file it returns 7000000001 and leaves 7000000002.
    if (number(s.substr(0, s.find('\n')), v) && v > 0) id = v;
    // Stored before the caller makes use of the id, so a restart does not hand the same one out
    // again.
    writefile(fs::path(root) / "nextid", std::to_string(id + 1) + "\n");
    return id;
}

// Takes the store's numbering, in which 0 is public. A draft whose visibility was not set gives
// "unknown".
const char *visname(const std::string &v)
{
    if (v == "0") return "public";
    if (v == "1") return "friends";
    if (v == "2") return "private";
    return "unknown";
}

// The finished update: the content copied into the item's folder with its
// preview and metadata.
int commit(const draft &d, const std::string &note)
{
    const fs::path dir = itemdir(d.id);
    std::error_code ec;
    auto get = [&](const char *k) {
        auto it = d.fields.find(k);
        return it == d.fields.end() ? std::string() : it->second;
    };
    const fs::path content = get("SetItemContent");
    // Tested before anything is removed, so an update without a usable folder leaves the former
    // content in place. The value returned becomes the job's result code; the plug-in reports 9 as
    // FileNotFound.
    if (content.empty() || !fs::is_directory(content, ec)) return 9;
    // The old content has to go first: overwriting alone would leave files behind that the new
    // content no longer has.
    fs::remove_all(dir / "content", ec);
    fs::create_directories(dir / "content", ec);
    fs::copy(content, dir / "content", fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) return 2;
    const std::string preview = get("SetItemPreview");
    if (!preview.empty()) fs::copy_file(preview, dir / "preview", fs::copy_options::overwrite_existing, ec);
    // Read before the file is rewritten below, because the count of updates carries over from it.
    std::string meta = readfile(dir / "meta.txt");
    int updates = 0;
    {
        std::istringstream in(meta);
        std::string line;
        // The prefix with its tab is 8 characters long, so the number starts at offset 8. After a
        // creation there is no such line, and the first update writes 0 + 1 = 1.
        while (std::getline(in, line))
            if (line.rfind("updates\t", 0) == 0) updates = std::atoi(line.c_str() + 8);
    }
    std::vector<std::string> lines;
    // join encodes tabs and line breaks, so a description of several lines stays on one line and
    // cannot pass for an "updates" line when the file is read again.
    lines.push_back(storeline::join({"id", std::to_string(d.id)}));
    lines.push_back(storeline::join({"title", get("SetItemTitle")}));
    lines.push_back(storeline::join({"description", get("SetItemDescription")}));
    lines.push_back(storeline::join({"visibility", visname(get("SetItemVisibility"))}));
    lines.push_back(storeline::join({"content", content.string()}));
    lines.push_back(storeline::join({"preview", preview}));
    lines.push_back(storeline::join({"note", note}));
    lines.push_back(storeline::join({"updates", std::to_string(updates + 1)}));
    std::string out;
    for (auto &l : lines) out += l;
    writefile(dir / "meta.txt", out);
    return 1;
}

// A keepfd of -1 equals no open connection, so all clients are closed. The reset slot is how serve
// and main notice that a connection is gone.
void dropothers(int keepfd)
{
    for (client &c : clients)
        if (c.fd >= 0 && c.fd != keepfd) {
            close(c.fd);
            c = client{};
        }
}

// One control line's words; "" when done, else the error.
std::string runcontrol(const std::vector<std::string> &w, int fromfd)
{
    if (w.empty()) return "no control";
    const std::string &c = w[0];
    uint64_t v = 0;
    // Besides testing the word, this leaves its number in v for the range checks and the branch
    // that follows.
    auto num = [&](size_t i) { return i < w.size() && number(w[i], v); };
    // A branch is taken when the name and its arguments both fit, so "steps 0" runs through to the
    // "bad control" error. "drop upload" has to be tested before the plain "drop", which would
    // match it too.
    if (c == "refusecreate" && num(1) && v > 0 && v < 1000) ctl.refusecreate = static_cast<int>(v);
    else if (c == "legal") ctl.legal = true;
    else if (c == "missingcontent") ctl.missingcontent = true;
    else if (c == "steps" && num(1) && v >= 1 && v <= 1000) ctl.steps = static_cast<int>(v);
    else if (c == "failsetter" && w.size() > 1) ctl.failsetter = w[1];
    else if (c == "drop" && w.size() > 1 && w[1] == "upload") ctl.dropupload = true;
    else if (c == "drop") dropothers(fromfd);
    else if (c == "subscribe" && num(1)) {
        // An id already on the list keeps its place and is not added twice.
        auto ids = subscribed();
        if (std::find(ids.begin(), ids.end(), v) == ids.end()) ids.push_back(v);
        putsubscribed(ids);
    } else if (c == "install" && num(1) && w.size() > 2) {
        auto items = installed();
        // Taking out the old entry first keeps one line for the id, with the new folder; the item
        // moves to the end of the list.
        std::erase_if(items, [&](auto &p) { return p.first == v; });
        items.emplace_back(v, w[2]);
        putinstalled(items);
    } else if (c == "uninstall" && num(1)) {
        auto items = installed();
        std::erase_if(items, [&](auto &p) { return p.first == v; });
        putinstalled(items);
    } else if (c == "quit") stopping = 1;
    else return "bad control '" + c + "'";
    return "";
}

// r holds the request's number, the verb and its arguments; the fields returned lack the number,
// which serve puts in front. A verb whose arguments are missing or malformed fails its test and
// ends at "bad request". An empty result means that nothing is sent back.
std::vector<std::string> handle(const std::vector<std::string> &r, int fromfd)
{
    const std::string &verb = r.size() > 1 ? r[1] : std::string();
    uint64_t a = 0, b = 0;
    if (verb == "start") return {"ok"};
    if (verb == "create") {
        job j;
        // Taken over and cleared at once, so that these controls affect a single creation.
        j.refuse = ctl.refusecreate;
        j.legal = ctl.legal;
        ctl.refusecreate = 0;
        ctl.legal = false;
        // A refused creation uses up no id and makes no folder. It still gets a call number below,
        // and the refusal arrives with that call's result.
        if (!j.refuse) {
            j.id = takeid();
            std::error_code ec;
            fs::create_directories(itemdir(j.id), ec);
            writefile(itemdir(j.id) / "meta.txt", storeline::join({"id", std::to_string(j.id)}));
        }
        const uint64_t call = nextcall++;
        jobs[call] = j;
        return {"ok", std::to_string(call)};
    }
    // b is the item's id. Whether such an item exists is first looked at on submit.
    if (verb == "update" && r.size() > 3 && number(r[3], b)) {
        const uint64_t h = nexthandle++;
        drafts[h].id = b;
        return {"ok", std::to_string(h)};
    }
    if (verb == "set" && r.size() > 4 && number(r[2], a) && drafts.count(a)) {
        // The setter fails once; a second try of the same setter goes through.
        if (r[3] == ctl.failsetter) {
            ctl.failsetter.clear();
            return {"fail"};
        }
        drafts[a].fields[r[3]] = r[4];
        return {"ok"};
    }
    if (verb == "submit" && r.size() > 3 && number(r[2], a) && drafts.count(a)) {
        draft &d = drafts[a];
        job j;
        j.update = true;
        j.handle = a;
        j.id = d.id;
        j.legal = ctl.legal;
        ctl.legal = false;
        std::error_code ec;
        // A refused job skips the upload stages and reports its 9 at the first poll.
        if (ctl.missingcontent || !fs::is_directory(itemdir(d.id), ec)) j.refuse = 9;
        ctl.missingcontent = false;
        d.fields["note"] = r[3];
        const uint64_t call = nextcall++;
        d.call = call;
        jobs[call] = j;
        return {"ok", std::to_string(call)};
    }
    if (verb == "progress" && r.size() > 2 && number(r[2], a)) {
        auto d = drafts.find(a);
        // An unknown handle or a draft not yet submitted gives status 0, which the API library
        // returns as invalid.
        if (d == drafts.end() || !d->second.call) return {"ok", "0", "0", "0"};
        const job &j = jobs[d->second.call];
        const uint64_t total = folderbytes(d->second.fields["SetItemContent"]);
        // Stages: 0 preparing the configuration, 1 preparing the content,
        // 2 .. steps + 1 the upload in `steps` parts, then the preview and
        // the commit.
        const int s = j.stage, n = ctl.steps;
        const std::string all = std::to_string(total);
        if (j.done) return {"ok", "0", all, all};
        if (s < 1) return {"ok", "1", "0", all};
        if (s < 2) return {"ok", "2", "0", all};
        // With a total of 1000 and 2 parts, stage 2 reports 1000 * 0 / 2 = 0 bytes and stage 3
        // reports 1000 * 1 / 2 = 500; stage 4 moves on to the preview with all 1000 done.
        if (s < 2 + n)
            return {"ok", "3", std::to_string(total * static_cast<uint64_t>(s - 2) / static_cast<uint64_t>(n)), all};
        if (s < 3 + n) return {"ok", "4", all, all};
        return {"ok", "5", all, all};
    }
    if (verb == "result" && r.size() > 2 && number(r[2], a) && jobs.count(a)) {
        job &j = jobs[a];
        auto answer = [&j] {
            return std::vector<std::string>{"done", std::to_string(j.result), std::to_string(j.id),
                                            j.legal ? "1" : "0"};
        };
        if (j.done) return answer();
        // Creations and refused updates finish at their first poll.
        if (!j.update || j.refuse) {
            j.done = true;
            j.result = j.refuse ? j.refuse : 1;
            return answer();
        }
        // Each poll moves an update on by one stage, and "progress" merely reads that stage. With
        // steps at 2, stages 0 to 4 answer "pending".
        if (j.stage < 3 + ctl.steps) {
            j.stage++;
            // Closes the asker's connection as well, so no answer goes out. The job itself stays,
            // and a new connection can ask for the same call.
            if (ctl.dropupload && j.stage >= 3) {
                ctl.dropupload = false;
                dropothers(-1);
                return {};
            }
            return {"pending"};
        }
        // The source folder is copied now and not at submit, so it has to stay in place until the
        // result is fetched. done is set even when commit fails, so a failed copy is not tried
        // again.
        draft &d = drafts[j.handle];
        j.result = commit(d, d.fields["note"]);
        j.done = true;
        return answer();
    }
    if (verb == "subscribed" && r.size() > 2 && number(r[2], a)) {
        const auto ids = subscribed();
        // The count is the full one even when the asker's limit cuts the list short.
        std::vector<std::string> out = {"ok", std::to_string(ids.size())};
        for (size_t i = 0; i < ids.size() && i < a; i++) out.push_back(std::to_string(ids[i]));
        return out;
    }
    if (verb == "install" && r.size() > 2 && number(r[2], a)) {
        for (auto &[id, folder] : installed())
            if (id == a) return {"ok", "1", std::to_string(folderbytes(folder)), folder};
        return {"ok", "0", "0", ""};
    }
    if (verb == "control") {
        const std::string err = runcontrol(std::vector<std::string>(r.begin() + 2, r.end()), fromfd);
        if (err.empty()) return {"ok"};
        return {"error", err};
    }
    return {"error", "bad request"};
}

bool sendall(int fd, const std::string &s)
{
    size_t done = 0;
    while (done < s.size()) {
        const ssize_t n = send(fd, s.data() + done, s.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Reads what the client sent and answers every whole line; false when the
// connection is to be closed.
bool serve(client &c)
{
    char buf[4096];
    // One read for each report from poll, so an idle client does not block the loop; what is left
    // unread is reported again in the next round.
    const ssize_t n = recv(c.fd, buf, sizeof buf, 0);
    if (n <= 0) return false;
    c.in.append(buf, static_cast<size_t>(n));
    for (;;) {
        const size_t nl = c.in.find('\n');
        // What remains is an unfinished line. It waits for more bytes unless it has already
        // outgrown the limit.
        if (nl == std::string::npos) return c.in.size() <= storeline::maxline;
        const std::string line = c.in.substr(0, nl);
        c.in.erase(0, nl + 1);
        std::vector<std::string> f;
        if (!storeline::split(line, f) || f.empty()) return false;
        // Kept for comparison, since handle may reset this slot when connections are dropped. c.fd
        // is then -1, and returning true keeps main from closing it a second time.
        const int fd = c.fd;
        std::vector<std::string> a = handle(f, fd);
        if (c.fd != fd) return true;  // dropped meanwhile (never the asker itself)
        if (a.empty()) return false;  // the control said to close this one
        // Echoed as the client wrote it; the API library accepts an answer by this number.
        a.insert(a.begin(), f[0]);
        if (!sendall(c.fd, storeline::join(a))) return false;
    }
}

int usage(const char *why)
{
    std::fprintf(stderr, "vrn6store: %s\nusage: vrn6store --socket PATH --root FOLDER [--CONTROL ARGS...]\n", why);
    return 2;
}

}  // namespace

int main(int argc, char **argv)
{
    std::vector<std::vector<std::string>> startcontrols;
    for (int i = 1; i < argc; i++) {
        const std::string a = argv[i];
        if (a == "--socket" && i + 1 < argc) sockpath = argv[++i];
        else if (a == "--root" && i + 1 < argc) root = argv[++i];
        else if (a.rfind("--", 0) == 0 && a.size() > 2) {
            // Words up to the next one starting with "--" belong to the control: "--install 7
            // /some/folder" becomes {"install", "7", "/some/folder"}.
            std::vector<std::string> w = {a.substr(2)};
            while (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0) w.push_back(argv[++i]);
            startcontrols.push_back(w);
        } else return usage(("unknown argument '" + a + "'").c_str());
    }
    sockaddr_un addr{};
    if (sockpath.empty() || root.empty()) return usage("--socket and --root are needed");
    // The path must be shorter than the array so that the strcpy below has room for the zero byte.
    if (sockpath.size() >= sizeof addr.sun_path) return usage("socket path too long");
    std::error_code ec;
    fs::create_directories(fs::path(root) / "items", ec);
    if (ec) return usage(("cannot make the store folder: " + ec.message()).c_str());
    // Run after the whole command line is read, because some controls write below root, which may
    // be named later than they are.
    for (auto &w : startcontrols) {
        const std::string err = runcontrol(w, -1);
        if (!err.empty()) return usage(err.c_str());
    }
    // The socket's folder must be this user's alone: anyone who could reach
    // the socket could publish in the player's name.
    const fs::path dir = fs::path(sockpath).parent_path().empty() ? fs::path(".") : fs::path(sockpath).parent_path();
    if (!fs::exists(dir, ec) && mkdir(dir.c_str(), 0700) != 0) return usage("cannot make the socket's folder");
    struct stat st{};
    if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 077))
        return usage("the socket's folder must be a folder of this user's that no one else may enter");
    // From here on, whatever is created carries no rights for group or others, so the socket is
    // closed to them even between bind and chmod.
    umask(077);
    const int lfd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, sockpath.c_str());
    // A socket file left over from an earlier run would make bind fail.
    unlink(sockpath.c_str());
    if (lfd < 0 || bind(lfd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 ||
        chmod(sockpath.c_str(), 0600) != 0 || listen(lfd, 8) != 0) {
        std::fprintf(stderr, "vrn6store: cannot listen on %s: %s\n", sockpath.c_str(), std::strerror(errno));
        return 1;
    }
    std::signal(SIGTERM, onsignal);
    std::signal(SIGINT, onsignal);
    std::signal(SIGPIPE, SIG_IGN);
    std::printf("vrn6store: listening on %s, store in %s\n", sockpath.c_str(), root.c_str());
    std::fflush(stdout);
    while (!stopping) {
        // Rebuilt in each round because slots come and go; entry 0 is the listening socket and the
        // clients follow from 1.
        pollfd p[maxclients + 1];
        int n = 0;
        p[n++] = {lfd, POLLIN, 0};
        for (client &c : clients)
            if (c.fd >= 0) p[n++] = {c.fd, POLLIN, 0};
        // The short timeout bounds how long a stop goes unnoticed when its signal arrives between
        // the loop's test and this call.
        if (poll(p, static_cast<nfds_t>(n), 200) <= 0) continue;
        if (p[0].revents & POLLIN) {
            const int fd = accept4(lfd, nullptr, nullptr, SOCK_CLOEXEC);
            ucred cred{};
            socklen_t len = sizeof cred;
            // Only this user's own programs may speak to the store.
            if (fd >= 0 && (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != getuid())) {
                close(fd);
            } else if (fd >= 0) {
                client *slot = nullptr;
                for (client &c : clients)
                    if (c.fd < 0) {
                        slot = &c;
                        break;
                    }
                // With all slots taken the new connection is closed at once, which its API library
                // sees as a failed start.
                if (slot) *slot = client{fd, ""};
                else close(fd);
            }
        }
        for (int i = 1; i < n; i++) {
            if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            // Looked up by descriptor because an earlier client in this round may have had this
            // one dropped; no slot matches then and the entry is skipped.
            for (client &c : clients)
                if (c.fd == p[i].fd) {
                    if (!serve(c)) {
                        close(c.fd);
                        c = client{};
                    }
                    break;
                }
        }
    }
    close(lfd);
    unlink(sockpath.c_str());
    return 0;
}
