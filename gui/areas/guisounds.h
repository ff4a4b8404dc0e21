// The GUI's sounds (hover, click and toggle samples with their volumes) and
// the switches start-up sets.
#pragma once

struct guisoundrec {
    int sample[3];  // hover, click, toggle; -1 none
    int volume[3];  // 0..255
};
extern guisoundrec guisounds;
constexpr int GUISOUND_HOVER = 0, GUISOUND_CLICK = 1, GUISOUND_TOGGLE = 2;

struct guiswitches {
    int fade;           // copy of the fade setting
    int input1, input2; // input switches; screens save and restore them
};
extern guiswitches guisw;

void setguisounds(int hover, int click, int toggle);
void setguisoundvols(int hover, int click, int toggle);
// Plays a GUI sample in the middle; nothing for a negative sample.
void playguisound(int sample, int volume);
