// The host steps that mend rider-and-mount pairs: the clean-up of broken
// links, riders claiming or buying a mount, lone mounts given riders, lone
// riders and mounts sent home, and their reuse when a mounted unit is
// recruited in their home province.
#pragma once

constexpr int PLACE_WALKHOME = -19;  // a lone rider or mount on its way home
constexpr int PLACE_ATHOME = -20;    // a lone rider or mount waiting at home

// Repairs every group's links and flags; run after the world check and in
// the horse aftermath.
void cleanupmounts();
// Commanders who lost their mount regain, buy or claim one.
void claimhorses();
// Lone mounts walking home that regain a rider by themselves get one.
void regainriders();
// Lone riders and mounts on the map are sent home or killed.
void startlonehorses();
// Recruits one unit of the type (a negative type is a summon code) for the
// nation in the province, reusing a lone rider or mount waiting there when
// reuse is set; the recruited unit, -1 when none.
int lonehorse(int nation, int lnr, int mnr, int reuse);
