// The dedicated lobby-server mode.
#pragma once

// Entry of the lobby server; returns at once in this build.
void lobbyserver();
