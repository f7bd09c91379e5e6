#include "enemies/AIProjectileBehaviour.h"

#include "reflection/ClassRegistry.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<AIProjectileBehaviour>(), true);

} // namespace

Component* AIProjectileBehaviour::GetClass()
{
    return new AIProjectileBehaviour();
}

Component* AIProjectileBehaviour::Clone()
{
    return new AIProjectileBehaviour(*this);
}

AIProjectileBehaviour::~AIProjectileBehaviour() = default;

void AIProjectileBehaviour::Update()
{
    Transform* const transform = owner != nullptr ? owner->GetComponent<Transform>() : nullptr;
    if (transform != nullptr)
    {
        transform->LookAt(faceDir, false, MathLib::ZVector3(0.0f, 1.0f, 0.0f));
    }
}
