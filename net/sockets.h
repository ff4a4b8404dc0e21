// The socket layer under the packet functions.
#pragma once

// Starts the socket layer; a server binds its port and listens. 0 on
// failure.
int socket_init(int port, int server);
// Connects the client socket; above 0 on success.
int socket_connect(const char *address, int port);
