/*
 * Supplies fresh and copied instances; its inspector panel adds nothing of its own.
 */
#include "runtime/BasicAI.h"

Component* BasicAI::GetClass()
{
    return new BasicAI();
}

Component* BasicAI::Clone()
{
    return new BasicAI(*this);
}

void BasicAI::AddToImGUIPlusPlus()
{
}
