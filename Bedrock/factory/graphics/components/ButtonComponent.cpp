/*
 * Turns button events into state changes and script calls. The five event methods differ only in
 * the state name they give RequestState, which passes it to the ButtonBehaviour on the same
 * object. ButtonClickedResponse leaves that state alone and runs the configured action instead.
 */
#include "factory/graphics/components/ButtonComponent.h"

#include "runtime/ButtonBehaviour.h"
#include "runtime/GameObject.h"

ButtonComponent::ButtonComponent()
{
    AddVariable("scriptName", &scriptName);
    AddVariable("functionName", &functionName);
}

Component* ButtonComponent::GetClass()
{
    return new ButtonComponent();
}

Component* ButtonComponent::Clone()
{
    return new ButtonComponent(*this);
}

void ButtonComponent::AddToImGUIPlusPlus()
{
}

ButtonComponent::~ButtonComponent() = default;

void ButtonComponent::ButtonRollIn()
{
    RequestState("rollin");
}

void ButtonComponent::ButtonRollOut()
{
    RequestState("rollout");
}

void ButtonComponent::ButtonIdle()
{
    RequestState("idle");
}

void ButtonComponent::ButtonHover()
{
    RequestState("hover");
}

void ButtonComponent::ButtonClicked()
{
    RequestState("clicked");
}

void ButtonComponent::ButtonClickedResponse()
{
    Component* const script = owner != nullptr ? owner->GetComponent(scriptName) : nullptr;
    if (script == nullptr)
    {
        return;
    }
    // Looked up with find, so a name the script never registered adds no entry to its map. An
    // entry can also hold an empty std::function, and calling that would throw.
    const std::map<std::string, std::function<void()>>::const_iterator action =
        script->namedActions.find(functionName);
    if (action != script->namedActions.end() && action->second)
    {
        action->second();
    }
}

void ButtonComponent::RequestState(const char* state)
{
    ButtonBehaviour* const behaviour =
        owner != nullptr ? dynamic_cast<ButtonBehaviour*>(owner->GetComponent("ButtonBehaviour")) : nullptr;
    if (behaviour == nullptr || behaviour->requestedState == state)
    {
        return;
    }
    // Stored before ApplyState, which takes no argument. While it still reads "hover", a second
    // hover request stops at the comparison above.
    behaviour->requestedState = state;
    behaviour->ApplyState();
}
