/*
 * Gives scriptable behaviours empty default hooks, so a derived class overrides just those it
 * needs, and keeps the started flag that decides whether a playing frame calls Start or Update.
 */
#include "runtime/Monobehaviour.h"

Component* Monobehaviour::GetClass()
{
    return new Monobehaviour();
}

Component* Monobehaviour::Clone()
{
    return new Monobehaviour(*this);
}

void Monobehaviour::AddToImGUIPlusPlus()
{
}

Monobehaviour::~Monobehaviour() = default;

void Monobehaviour::Start()
{
}

void Monobehaviour::LateStart()
{
}

void Monobehaviour::Update()
{
}

void Monobehaviour::OnCollisionEnter(Collision)
{
}

void Monobehaviour::OnCollisionStay()
{
}

void Monobehaviour::OnCollisonEnd()
{
}

void Monobehaviour::OnTriggerEnter()
{
}

void Monobehaviour::OnTriggerStay()
{
}

void Monobehaviour::OnTriggerEnd()
{
}

void Monobehaviour::OnDestroy()
{
}

void Monobehaviour::CallStartFn()
{
    // A Start that reads the flag already finds it true.
    started = true;
    Start();
}

void Monobehaviour::ResetStarted()
{
    started = false;
}
