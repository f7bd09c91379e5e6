#pragma once

class Application;

enum PlayState
{
    Stopped     = 0,
    Starting    = 1,
    Playing     = 2,
    Paused      = 3,
};

// The program's one play state; the editor's buttons and crash recovery
// write it, only the frame acts on it.
PlayState&  CurrentPlayState();

// The frame's play step for the current state, before the frame empties the
// late-start list.
void        StepPlayState(Application& application);

// Back to program start: Stopped, and the splash sequence not yet begun.
void        ResetPlayState();
