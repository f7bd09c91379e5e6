/*
 * Moves an object up and down between two heights that Start takes from its position. Update
 * changes only y and keeps the direction in rising between frames.
 */
#include "ui/Hover.h"

#include "reflection/ClassRegistry.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<Hover>(), true);

const float cHeight = 1.0f;
const float cStep = 0.05f;

} // namespace

Component* Hover::GetClass()
{
    return new Hover();
}

Component* Hover::Clone()
{
    return new Hover(*this);
}

Hover::~Hover() = default;

void Hover::Start()
{
    Transform* const transform = owner->GetComponent<Transform>();
    if (transform != nullptr)
    {
        bottomPosition = transform->m_position;
        topPosition = bottomPosition + MathLib::ZVector3(0.0f, cHeight, 0.0f);
    }
}

void Hover::Update()
{
    Transform* const transform = owner->GetComponent<Transform>();
    if (transform == nullptr)
    {
        missing.Report("Hover", "Transform on \"" + owner->name + "\": it does not hover");
        return;
    }
    float& y = transform->m_position.y;
    // The direction turns only at or beyond a limit. At the start y equals the bottom, so the
    // first frame sets rising, and about 20 steps of 0.05 reach the top.
    if (y >= topPosition.y)
    {
        rising = false;
    }
    else if (bottomPosition.y >= y)
    {
        rising = true;
    }
    y += rising ? cStep : -cStep;
}
