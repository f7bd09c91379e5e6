/*
 * Turns a requested button state into a frame range on the sprite of the same object. The
 * constructor publishes the frame numbers and flags as named variables and the scene switch as an
 * action, then enters the initial state. ApplyState looks the state's name up in a table of member
 * pointers and copies that state's four values to the sprite.
 */
#include "runtime/ButtonBehaviour.h"

#include "factory/graphics/components/SpriteComponent.h"
#include "runtime/GameObject.h"
#include "runtime/LevelManager.h"

namespace
{

// One row ties a state name to the four members that describe it. They are pointers to members,
// not values, so one constant table serves different instances and reads what they hold at the
// time.
class StateFrames
{
public:
    const char* state;
    int         ButtonBehaviour::*start;
    int         ButtonBehaviour::*end;
    int         ButtonBehaviour::*bounceBack;
    int         ButtonBehaviour::*playOnce;
};

const StateFrames cStateFrames[] = {
    { "rollin", &ButtonBehaviour::RollIn_Start, &ButtonBehaviour::RollIn_End, &ButtonBehaviour::RollIn_BounceBack,
      &ButtonBehaviour::RollIn_PlayOnce },
    { "hover", &ButtonBehaviour::Hover_Start, &ButtonBehaviour::Hover_End, &ButtonBehaviour::Hover_BounceBack,
      &ButtonBehaviour::Hover_PlayOnce },
    { "idle", &ButtonBehaviour::Idle_Start, &ButtonBehaviour::Idle_End, &ButtonBehaviour::Idle_BounceBack,
      &ButtonBehaviour::Idle_PlayOnce },
    { "clicked", &ButtonBehaviour::Clicked_Start, &ButtonBehaviour::Clicked_End,
      &ButtonBehaviour::Clicked_BounceBack, &ButtonBehaviour::Clicked_PlayOnce },
    { "rollout", &ButtonBehaviour::RollOut_Start, &ButtonBehaviour::RollOut_End,
      &ButtonBehaviour::RollOut_BounceBack, &ButtonBehaviour::RollOut_PlayOnce },
};

} // namespace

ButtonBehaviour::ButtonBehaviour()
{
    namedActions["loadNextLevel"] = [this] { LoadMainMenu(); };
    AddVariable("RollIn_Start", &RollIn_Start);
    AddVariable("RollIn_End", &RollIn_End);
    AddVariable("RollIn_BounceBack", &RollIn_BounceBack);
    AddVariable("RollIn_PlayOnce", &RollIn_PlayOnce);
    AddVariable("Idle_Start", &Idle_Start);
    AddVariable("Idle_End", &Idle_End);
    AddVariable("Idle_BounceBack", &Idle_BounceBack);
    AddVariable("Idle_PlayOnce", &Idle_PlayOnce);
    AddVariable("Hover_Start", &Hover_Start);
    AddVariable("Hover_End", &Hover_End);
    AddVariable("Hover_BounceBack", &Hover_BounceBack);
    AddVariable("Hover_PlayOnce", &Hover_PlayOnce);
    AddVariable("Clicked_Start", &Clicked_Start);
    AddVariable("Clicked_End", &Clicked_End);
    AddVariable("Clicked_BounceBack", &Clicked_BounceBack);
    AddVariable("Clicked_PlayOnce", &Clicked_PlayOnce);
    AddVariable("RollOut_Start", &RollOut_Start);
    AddVariable("RollOut_End", &RollOut_End);
    AddVariable("RollOut_BounceBack", &RollOut_BounceBack);
    AddVariable("RollOut_PlayOnce", &RollOut_PlayOnce);
    // The registered name differs from the member's: a look-up by name must use initSeq for
    // initialState.
    AddVariable("initSeq", &initialState);
    // The member defaults are already in place here: currentState is "idle", so the initial
    // "rollin" counts as a change and becomes current.
    if (!initialState.empty())
    {
        requestedState = initialState;
        ApplyState();
    }
}

Component* ButtonBehaviour::GetClass()
{
    return new ButtonBehaviour();
}

Component* ButtonBehaviour::Clone()
{
    return new ButtonBehaviour(*this);
}

ButtonBehaviour::~ButtonBehaviour() = default;

// A state outside the five becomes current but changes no sprite field.
void ButtonBehaviour::ApplyState()
{
    if (currentState == requestedState)
    {
        return;
    }
    // Stored before the sprite is looked up, so the state counts as current even with no owner or
    // no sprite, and asking for it again returns above.
    currentState = requestedState;
    SpriteComponent* const sprite =
        owner != nullptr ? dynamic_cast<SpriteComponent*>(owner->GetComponent("SpriteComponent")) : nullptr;
    if (sprite == nullptr)
    {
        return;
    }
    for (const StateFrames& frames : cStateFrames)
    {
        if (currentState == frames.state)
        {
            sprite->startFrame = this->*frames.start;
            // The animation restarts at the first frame of the range. With Hover_Start 12,
            // Hover_End 20 and Hover_PlayOnce 1, "hover" sets startFrame and currentFrame to 12,
            // endFrame to 20 and playOnce to true.
            sprite->currentFrame = this->*frames.start;
            sprite->endFrame = this->*frames.end;
            sprite->bounceBack = this->*frames.bounceBack != 0;
            sprite->playOnce = this->*frames.playOnce != 0;
            return;
        }
    }
}

// The level manager switches on its next update, in the game build.
void ButtonBehaviour::LoadMainMenu()
{
    LevelManager::GetInstance().wantedScene = "MainMenu2";
}
