// Building and reading packets field by field. One build buffer per process
// (main thread only) and one read cursor over the packet that the transport
// delivered last. All integers are little-endian, written byte by byte;
// writer and reader agree on the order of the fields, and the first field
// of every message is its type byte.
#pragma once

#include <cstdint>

// Set while the transport runs (tcp_init); building needs it.
int tcp_started();
void tcp_setstarted(int on);

// Building. A field that does not fit in the capacity stops the program:
// callers size the buffer for their largest message first.
void tcp_newpacket();
void tcp_growbuffer(int capacity);
void tcp_pb(int v);
void tcp_pbs(const void *data, int n);
void tcp_ps(int v);
void tcp_pi(int v);
void tcp_pi64(int64_t v);
void tcp_pstr(const char *text);
void putdynint(int v);
void tcp_psi(const int *a, int n);
void tcp_pss(const short *a, int n);
void putfile2(const char *path);
void tcp_pfile(const char *path);
// The packet built so far, for the transport's queuing.
const unsigned char *tcp_builtdata();
int tcp_builtlen();
int tcp_buildcap();
// Frees the build buffer; the next packet starts afresh at the first
// capacity (the transport's stop).
void tcp_freebuild();

// Reading. Past the end a reader logs its warning, answers its default
// and leaves the position where the field began.
void tcp_setcurrent(unsigned char *data, int len);  // the transport hands the packet over
unsigned char *tcp_takecurrent();                  // and takes it back to free it
int getbyte();
int peekbyte();
void getbytes(void *buf, int n);
int getshort();
int getint();
int getint2();
int64_t getint64();
int getdynint();
int getstring(char *buf, int len);
void tcp_gsi(int *a, int len);
void tcp_gss(short *a, int len);
int getfile2(const char *path, int max);
int tcp_remaining();
int tcp_readpos();
int tcp_curlen();
const unsigned char *tcp_curdata();
// The current packet as rows of four hexadecimal bytes, at debug level 2.
void tcp_dumppacket();
