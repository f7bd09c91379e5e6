#pragma once

#include "platform/SoundManager.h"

// The process's sound manager on the loopback output with a manual clock:
// nothing plays on until a test renders. Made on the first call.
SoundManager& LoopbackSoundManager();

// Renders the given output frames (stereo) and returns their root mean square.
float         RenderLoopback(int frames);

// Back to a manager that knows no sound: every slot stopped and unnamed, the
// sound table and file list emptied, the volume at 1, the call log off and
// empty, the update count 0. Sounds are found again from the working folder
// by the next LoadAudio.
void          ResetLoopbackSound();
