// The program's version, as the banner, --version and the game files give it.
#pragma once

inline constexpr const char *versiontext = "version 6.05";
inline constexpr int versionnbr = 605;
