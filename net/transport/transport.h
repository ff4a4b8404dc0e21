// The packet transport: whole packets between game processes. The main
// thread builds a packet (net/packet/packet.h) and queues it; send threads
// pack and write it; one receive thread reads frames from every connection
// and queues whole packets, which the main thread takes with tpc_ap. A
// large packet goes part by part, each part checked and acknowledged.
#pragma once

#include <cstdint>

// Starts the transport over an initialised socket layer: n send threads
// (a client asks 1, a server 8) and the receive thread, once per process.
void tcp_init(int nthreads);
// Stops the receive thread and forgets every connection's state.
void tcp_deinit();
// Slot of a newly accepted connection, or -1.
int tcp_accept();
// Closes the connection (-1: everything) and forgets its state.
void tcp_closecon(int conn);
// Queue the built packet: as a normal frame (waits while the queue is full).
int tcp_send(int conn);
int sendpacket(int conn, int mode);
// A keep-alive byte for the connection.
int tcp_ping(int conn);
// Sends the built packet part by part; the parts go out from tpc_ap.
int sendpacketr(int conn);
int tcp_partsenddone(int conn);
// -1 when no part-wise send runs, else the acknowledged share 0..100.
int tcp_partsendprogress(int conn);
// Sender of the next whole packet (-1 the server), or -2 when none is
// ready; the packet is then read with the readers of net/packet.
int tpc_ap();
int tcp_waitpacket();
// Packets waiting to be taken with tpc_ap (a loop that naps between passes
// wakes for them).
int tcp_received();
// A part-wise packet being gathered: its connection (-1 the server), the
// order in which the gatherings began, and the packet's first byte (its
// message type) once the part that holds it came, else -1.
struct tcptransfer {
    int conn;
    uint32_t seq;
    int first;
};
// The part-wise packets being gathered, oldest first, at most max; their
// count. A server that allows only a few at once closes the later ones.
int tcp_transfers(tcptransfer *out, int max);

// Limits of a serving process. A client keeps the old rules: frames up to
// 1,048,576,000 bytes and no bound on a part-wise total.
struct tcplimits {
    int64_t framebound = 16 << 20;     // largest frame payload and unpacked length
    int64_t transferbound = 16 << 20;  // largest part-wise total
    int64_t budget = 256 << 20;        // all unfinished frames of the process together
    int stallms = 60000;               // silence inside a frame, or no byte going out
    int64_t queuecap = 64 << 20;       // bytes waiting to go out to one connection
    int queueentries = 1000;           // packets waiting for one connection that takes nothing for 1 s
    int partwaitms = 10000;            // an unacknowledged part goes again after this
    int parttries = 5;                 // time-outs before the connection is given up
};
tcplimits &tcplimit();

// Entries waiting in the send queue for a connection.
int tcp_sendqueued(int conn);
// Connections closed by the transport for a peer's fault since start, for
// the tests and the server's status.
int tcp_faultcloses();
