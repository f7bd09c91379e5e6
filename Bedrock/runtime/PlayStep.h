#pragma once

// The behaviour side of play, one code for the program's frame and the
// gameplay tests. Behaviours are walked in store order (class names, then
// component ids); a behaviour is active while its owner's isActive is set.

// The start of play: every active behaviour gets Start (its started flag set
// first), then each component of the late-start list gets LateStart.
void StartOfPlayWalk();

// One playing frame of the behaviours: a started active behaviour gets
// Update, an unstarted one Start and LateStart; then the coroutines step.
void UpdateBehaviours();

// The playing frame with the in-game pause menu: "esc" (or "start" on the
// pad at controllerPort, 0 for none) closes an open menu or opens
// "PauseMenu2", as does a change of the window's focus, which focusLost
// reports and this clears. While the game is paused only the behaviours of
// the pause-menu objects run. Writes the first connected pad's port.
void StepPlaying(int& controllerPort, bool& focusLost);

// Play stopped: no behaviour counts as started.
void ResetStartedFlags();

// The end of a frame: every live Transform computes its matrix afresh in the
// next one. An object without a Transform is reported; nothing waits.
void ClearTransformFlags();
