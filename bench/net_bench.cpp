// The network layers: building and reading fields, a large packet part by
// part over loopback, many small packets from many connections through the
// main thread's poll, and a server holding idle connections.
// Goals: a 6,000,000-byte packet part-wise in under 0.5 s (compressible
// or not); at least 50,000 packets a second through tpc_ap from 1000
// connections; 5000 idle connections with keep-alives under 2 % of one
// core over 60 s.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>
#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <thread>
#include <vector>

#include "loopback.h"
#include "net/packet/packet.h"
#include "net/transport/transport.h"
#include "platform/unix/sockets.h"
#include "runs.h"
#include "runtime/log.h"
#include "runtime/platform.h"

namespace {

// A plain client from a loopback source address (127.0.0.2 and up), so the
// per-address limit stays as shipped.
int loopclient(int port, int i)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in s{};
    s.sin_family = AF_INET;
    s.sin_addr.s_addr = htonl((127u << 24) | static_cast<uint32_t>(2 + i / 200) << 8 | static_cast<uint32_t>(2 + i % 200));
    bind(fd, reinterpret_cast<sockaddr *>(&s), sizeof s);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    if (connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

using loopback::getall;
using loopback::putall;

struct server {
    int port = -1;
    int level = 1;
    explicit server(int threads = 8)
    {
        level = debuglevel;
        debuglevel = 0;
        socket_init(0, 1);
        tcp_init(threads);
        port = socket_port();
    }
    ~server()
    {
        tcp_deinit();
        socket_deinit();
        debuglevel = level;
    }
};

void BM_FieldsBuiltAndRead(benchmark::State &state)
{
    tcp_setstarted(1);
    const int n = 1000000;
    tcp_newpacket();
    tcp_growbuffer(8 * n);
    static unsigned char *copy = nullptr;
    for (auto _ : state) {
        tcp_newpacket();
        for (int i = 0; i < n; i += 4) {
            tcp_pb(i);
            putdynint(i * 37 - 50000);
            tcp_pi(i);
            tcp_ps(i);
        }
        const int len = tcp_builtlen();
        copy = static_cast<unsigned char *>(std::malloc(static_cast<size_t>(len)));
        std::memcpy(copy, tcp_builtdata(), static_cast<size_t>(len));
        tcp_setcurrent(copy, len);
        int64_t sum = 0;
        for (int i = 0; i < n; i += 4) sum += getbyte() + getdynint() + getint() + getshort();
        benchmark::DoNotOptimize(sum);
        std::free(tcp_takecurrent());
    }
    tcp_freebuild();
    tcp_setstarted(0);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FieldsBuiltAndRead)->Unit(benchmark::kMillisecond);

// The receiving end of a part-wise send: acknowledges every part.
void partreceiver(int fd, std::atomic<int> *parts)
{
    std::vector<unsigned char> buf;
    for (;;) {
        unsigned char h[6];
        if (!getall(fd, h, 1)) return;
        if (h[0] == 'e') continue;
        if (!getall(fd, h + 1, 5)) return;
        const uint32_t n = h[2] | h[3] << 8 | h[4] << 16 | static_cast<uint32_t>(h[5]) << 24;
        buf.resize(n);
        if (!getall(fd, buf.data(), n)) return;
        if (h[0] != 'g') continue;
        if (h[1] == 'J') {
            uLongf out = buf[0] | buf[1] << 8 | buf[2] << 16 | static_cast<uint32_t>(buf[3]) << 24;
            std::vector<unsigned char> plain(out);
            uncompress(plain.data(), &out, buf.data() + 4, n - 4);
        }
        const unsigned char ack[8] = {'h', 'H', 2, 0, 0, 0, 55, 1};
        putall(fd, ack, sizeof ack);
        (*parts)++;
    }
}

void BM_LargePacketPartWise(benchmark::State &state)
{
    const bool compressible = state.range(0);
    server s;
    const int fd = loopclient(s.port, 0);
    int conn = -1;
    while ((conn = tcp_accept()) < 0) mysleep(1);
    std::atomic<int> parts{0};
    std::thread rx(partreceiver, fd, &parts);
    std::vector<unsigned char> block(6000000);
    uint32_t x = 12345;
    for (size_t i = 0; i < block.size(); i++) {
        x = x * 1103515245u + 12345u;
        block[i] = compressible ? static_cast<unsigned char>(i / 1000) : static_cast<unsigned char>(x >> 16);
    }
    for (auto _ : state) {
        tcp_newpacket();
        tcp_pbs(block.data(), static_cast<int>(block.size()));
        sendpacketr(conn);
        while (!tcp_partsenddone(conn)) tpc_ap();
    }
    shutdown(fd, SHUT_RDWR);
    close(fd);
    rx.join();
    state.SetBytesProcessed(state.iterations() * 6000000);
}
BENCHMARK(BM_LargePacketPartWise)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// 1000 connections each send 100 packets of 200 bytes; the server answers
// every one. Counts packets through tpc_ap per second.
void BM_ManySmallPackets(benchmark::State &state)
{
    const int nconn = 1000, each = 100;
    for (auto _ : state) {
        state.PauseTiming();
        server s;
        std::vector<int> fds;
        for (int i = 0; i < nconn; i++) fds.push_back(loopclient(s.port, i));
        int accepted = 0;
        while (accepted < nconn) accepted += tcp_accept() >= 0;
        std::vector<unsigned char> one(206, 'p');
        one[0] = 'f';
        one[1] = 'H';
        one[2] = 200;
        one[3] = one[4] = one[5] = 0;
        for (int i = 6; i < 206; i++) one[static_cast<size_t>(i)] = static_cast<unsigned char>(i * 31 + 7);
        std::vector<unsigned char> burst;
        for (int k = 0; k < each; k++) burst.insert(burst.end(), one.begin(), one.end());
        // The clients read the answers as they come, so none of them stops
        // the server's sending.
        std::atomic<bool> done{false};
        std::thread reader([&] {
            std::vector<pollfd> p;
            for (int fd : fds) p.push_back({fd, POLLIN, 0});
            unsigned char tmp[65536];
            while (!done) {
                if (poll(p.data(), p.size(), 10) <= 0) continue;
                for (auto &q : p)
                    if (q.revents & POLLIN) recv(q.fd, tmp, sizeof tmp, MSG_DONTWAIT);
            }
        });
        state.ResumeTiming();
        std::thread writer([&] {
            for (int fd : fds) putall(fd, burst.data(), burst.size());
        });
        int got = 0;
        const int start = ticks();
        while (got < nconn * each && ticks() - start < 60000) {
            const int from = tpc_ap();
            if (from < 0) continue;
            got++;
            tcp_newpacket();
            tcp_pb(1);
            tcp_pi(got);
            tcp_send(from);
        }
        state.PauseTiming();
        writer.join();
        done = true;
        reader.join();
        for (int fd : fds) close(fd);
        state.counters["packets"] = got;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * nconn * each);
}
BENCHMARK(BM_ManySmallPackets)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// 5000 idle connections, each sending a keep-alive byte every 5 s; the
// server's share of one core while it waits (60 s; 1 s in the test run).
void BM_IdleConnections(benchmark::State &state)
{
    const int nconn = 5000;
    const int secs = std::getenv("VRN_BENCH_ONCE") ? 1 : 60;
    for (auto _ : state) {
        server s;
        std::vector<int> fds;
        for (int i = 0; i < nconn; i++) {
            fds.push_back(loopclient(s.port, i));
            if (i % 64 == 0) while (tcp_accept() >= 0) {}
        }
        while (tcp_accept() >= 0) {}
        // The clients' keep-alives come from a thread of their own, whose
        // time is taken off the process's: what is left is the server's.
        std::atomic<bool> done{false};
        std::thread clients([&] {
            const int begin = ticks();
            int next = 0;
            while (!done) {
                // Spread over each 5 s: a share every 20 ms.
                const int due = static_cast<int>(static_cast<int64_t>(ticks() - begin) * nconn / 5000);
                for (; next < due; next++) {
                    const char e = 'e';
                    send(fds[static_cast<size_t>(next % nconn)], &e, 1, MSG_NOSIGNAL);
                }
                mysleep(20);
            }
        });
        clockid_t cid;
        pthread_getcpuclockid(clients.native_handle(), &cid);
        timespec c0{}, c1{}, k0{}, k1{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c0);
        clock_gettime(cid, &k0);
        const int start = ticks();
        while (ticks() - start < secs * 1000) {
            // The game server's main loop polls once a frame.
            tpc_ap();
            mysleep(20);
        }
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c1);
        clock_gettime(cid, &k1);
        done = true;
        clients.join();
        auto secsof = [](const timespec &a, const timespec &b) {
            return static_cast<double>(b.tv_sec - a.tv_sec) + static_cast<double>(b.tv_nsec - a.tv_nsec) / 1e9;
        };
        const double cpu = secsof(c0, c1) - secsof(k0, k1);
        state.counters["core_percent"] = 100.0 * cpu / secs;
        state.counters["connections"] = socket_count();
        for (int fd : fds) close(fd);
    }
}
BENCHMARK(BM_IdleConnections)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
