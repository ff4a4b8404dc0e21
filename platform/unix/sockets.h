// The socket layer: the one place that touches TCP sockets. Connections are
// small numbers over one process-wide table: 0..9999 an accepted connection
// of a server, -1 the main socket (the listening socket of a server, or a
// client's connection to its server).
//
// The layer has no lock of its own. The packet transport holds its socket
// lock around accepting, reading, writing and closing, so that a slot is
// never closed and handed to a new peer while a thread still writes to it.
#pragma once

#include <cstdint>

inline constexpr int MAXCON = 10000;

// 1 ready, 0 failed. A second call while initialised changes nothing.
int socket_init(int port, int listen);
void socket_deinit();
// Buffers of at least 100 characters. 1, or 0 on failure.
int socket_hostname(char *buf);
int socket_myip(char *buf);
// Slot of a newly accepted connection, or -1 (nobody waiting, no free
// slot, or the peer's address already holds its share of the slots).
int socket_accept();
// Bytes read (> 0), 0 nothing to read now, -1 the connection is closed (the
// peer closed it or it failed; the slot is freed).
int socket_read(int conn, void *buf, int max);
// 1 found, 0 not found.
int s_namelookup(const char *name, char *out, int outlen);
// 1 connected, 0 not (yet) connected: callers repeat it.
int socket_connect(const char *address, int port);
// Writes all of it, waiting in 100 ms steps while the peer takes nothing;
// gives up after more than tries x 10 such steps in a row (tries 0 or less:
// after the first). 1 all written, 0 gave up (the connection is closed).
int socket_send(int conn, const void *data, int len, int tries);
// -1 closes everything; a free or unknown slot is left alone.
void socket_close(int conn);
int socket_count();

// What the transport needs beyond the plain interface.
int socket_highest();       // highest slot in use, -1 when none
int socket_serving();       // 1 when the table was started to listen
int socket_inited();
// Writes what the socket takes now without waiting: bytes written (0 when
// the peer's window is full), -1 when the connection failed (not closed
// here: the caller closes it with its own bookkeeping).
int socket_write(int conn, const void *data, int len);
// Grows by one every time a slot is accepted anew or closed, so that
// whatever was meant for the slot's old peer can tell itself apart; the
// main socket has its own count.
uint32_t socket_gen(int conn);
int socket_inuse(int conn);
// Waits up to ms for connections with bytes (or a close) to read; fills
// conns with their numbers (-1 the main socket) and answers how many.
int socket_waitready(int ms, int *conns, int max);
// Dotted text of the connection's peer ("?" when unknown).
void socket_peername(int conn, char *buf, int n);

// Settings of a serving process, read by the next socket_init.
struct socketsettings {
    char listenaddr[64] = "";  // empty: every local address
    int peraddr = 256;         // connections at once from one address
};
socketsettings &socketset();
// Slots a server may fill: 10000, or fewer when the open-file limit is
// lower (the server raises its limit to the hard one first).
int socket_slotlimit();
// The socket option TCP_NODELAY of a connection (-1 when unknown).
int socket_nodelay(int conn);
// The port the main socket is bound to (a server started on port 0 gets
// one from the system), -1 when none.
int socket_port();
