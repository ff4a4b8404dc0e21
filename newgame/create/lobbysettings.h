// The settings of a lobby game between the record the lobby keeps and the
// game settings of a new game.
#pragma once

// The record's settings into the new game's settings.
void gs2lg(int lg);
// Lets the creator edit the game's settings and sends them to the lobby.
void lg2gs(int lg);
