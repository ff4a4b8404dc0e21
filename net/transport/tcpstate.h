// The transport's shared state, for its own files only. Five semaphores
// guard it: the work count (one post per queued entry), the send-queue
// lock (queue, send-thread marks, per-connection send figures), the
// receive-queue lock, the part-state lock (part-wise sends) and the socket
// lock (the socket table and every connection's receiving state). The only
// nesting holds the part-state lock while the send-queue lock is taken.
#pragma once

#include <atomic>
#include <cstdint>

#include "net/transport/frames.h"
#include "net/transport/transport.h"
#include "platform/unix/sockets.h"
#include "runtime/threads.h"

inline constexpr int NIDX = MAXCON + 1;  // state index: the slot, MAXCON for the server
inline int stidx(int conn) { return conn < 0 ? MAXCON : conn; }

struct sendentry {
    unsigned char *buf = nullptr;  // 6 header bytes, then the payload
    int len = 0;                   // payload length (after packing)
    int qlen = 0;                  // payload length as queued, for the queue's byte count
    int dest = 0;
    int mode = 0;                  // 0 normal, -2 keep-alive
    int kind = 0;                  // 0 packet, 1 part, 2 acknowledgement, 3 information
    uint32_t gen = 0;              // the slot's generation when queued
    int framed = 0;                // packed and headed
    int off = 0;                   // frame bytes already written
};

struct tcpglobals {
    mysem *work = nullptr, *sendlock = nullptr, *recvlock = nullptr, *partlock = nullptr, *socklock = nullptr;
    std::atomic<int> recrunning{0};
    std::atomic<int> sendthreads{0};
    std::atomic<int> faultcloses{0};
};
tcpglobals &tg();

// Per connection, under the socket lock.
recvstate &rstate(int idx);
// The settings a connection's frames are read with.
framebounds boundsnow();

struct closing {
    int conn;
    uint32_t gen;
};

// Closes a connection for a fault of its peer (or a dead write), when it
// is still the generation the fault was seen on: the slot, its queued
// packets and its part-wise send go. Takes the socket lock itself.
void dropcon(int conn, uint32_t gen, const char *why);
// Under the socket lock: the same without the locking, for the receive
// thread, which holds it already. The queue and parts are purged after.
void closelocked(int conn, const char *why);
void purgesend(int conn, uint32_t gen);
void purgeparts(int conn, uint32_t gen);

// Queues a transport frame without waiting; 0 when the queue is full.
int directsend(int conn, int kind, const void *data, int len);
void startsendthreads(int n);
void startrecthread();
// The receive queue.
struct recventry {
    unsigned char *data;
    int len;
    int sender;
    int kind;
    uint32_t gen;  // the sender slot's generation when read
};
int takereceived(recventry *e);
void clearreceived();
void forgetall();  // every connection's receiving state, socket lock held
void clearsendqueue();
// Part-wise transfers.
void chopsendr();
void clearparts(int idx);
void clearallparts();
