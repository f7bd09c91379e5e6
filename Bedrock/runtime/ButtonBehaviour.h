#pragma once

#include "runtime/Monobehaviour.h"

#include <string>

// The state of a menu button: each visual state ("rollin", "idle", "hover",
// "clicked", "rollout") shows a frame range of the sprite on the same object.
// The button component requests states; a request that differs from the
// current state becomes current at once.
class ButtonBehaviour : public Monobehaviour
{
public:
    // Ends in the initial state, "rollin"; without an owner no sprite changes.
    ButtonBehaviour();
    ButtonBehaviour(const ButtonBehaviour& other) = default;

    Component*  GetClass() override;
    Component*  Clone() override;
                ~ButtonBehaviour() override;

    // Makes the requested state current and shows it on the owner's sprite.
    void        ApplyState();
    // The action "loadNextLevel".
    void        LoadMainMenu();

    // Frame numbers of the sprite animation, and flags (non-zero set).
    int         RollIn_Start = 0;
    int         RollIn_End = 0;
    int         RollIn_BounceBack = 0;
    int         RollIn_PlayOnce = 0;
    int         Idle_Start = 0;
    int         Idle_End = 0;
    int         Idle_BounceBack = 0;
    int         Idle_PlayOnce = 0;
    int         Hover_Start = 0;
    int         Hover_End = 0;
    int         Hover_BounceBack = 0;
    int         Hover_PlayOnce = 0;
    int         Clicked_Start = 0;
    int         Clicked_End = 0;
    int         Clicked_BounceBack = 0;
    int         Clicked_PlayOnce = 0;
    int         RollOut_Start = 0;
    int         RollOut_End = 0;
    int         RollOut_BounceBack = 0;
    int         RollOut_PlayOnce = 0;
    std::string currentState = "idle";
    std::string requestedState = "idle";
    std::string initialState = "rollin";
};
