// The GUI's click sounds and the switches start-up sets.
#pragma once

struct guiswitches {
    int clicks[3];      // sample numbers, -1 none
    int clickvol[3];    // 0..255
    int fade;           // copy of the fade setting
    int input1, input2; // input switches; screens save and restore them
};
extern guiswitches guisw;

void setguiclicks(int a, int b, int c);
void setguiclickvol(int a, int b, int c);
