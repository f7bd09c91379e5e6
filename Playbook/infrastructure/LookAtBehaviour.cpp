/*
 * Pins the owner to one named object and turns it towards three named targets in sequence. Start
 * gathers the names into a list, and Update reads that list through currentTarget, finding target
 * and place by name again each frame. The index advances when the current target's sprite alpha
 * has reached zero, and an index outside the list ends the owner.
 */
#include "infrastructure/LookAtBehaviour.h"

#include "factory/graphics/components/SpriteComponent.h"
#include "reflection/ClassRegistry.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<LookAtBehaviour>(), true);

} // namespace

LookAtBehaviour::LookAtBehaviour()
{
    Reflect();
}

LookAtBehaviour::LookAtBehaviour(const LookAtBehaviour& other)
    : Monobehaviour(other)
    , objToLookAt(other.objToLookAt)
    , objToLookAt2(other.objToLookAt2)
    , objToLookAt3(other.objToLookAt3)
    , posToBe(other.posToBe)
    , flip(other.flip)
    , targets(other.targets)
    , currentTarget(other.currentTarget)
{
    Reflect();
}

void LookAtBehaviour::Reflect()
{
    AddVariable("objToLookAt", &objToLookAt);
    AddVariable("objToLookAt2", &objToLookAt2);
    AddVariable("objToLookAt3", &objToLookAt3);
    AddVariable("posToBe", &posToBe);
    AddVariable("flip", &flip);
}

Component* LookAtBehaviour::GetClass()
{
    return new LookAtBehaviour();
}

Component* LookAtBehaviour::Clone()
{
    return new LookAtBehaviour(*this);
}

LookAtBehaviour::~LookAtBehaviour() = default;

void LookAtBehaviour::Start()
{
    targets.push_back(objToLookAt);
    targets.push_back(objToLookAt2);
    targets.push_back(objToLookAt3);
}

void LookAtBehaviour::Update()
{
    // The index runs 0, 1, 2 and then 3, which is out of range. This check has to come before
    // targets[currentTarget] is read.
    if (currentTarget < 0 || currentTarget >= static_cast<int>(targets.size()))
    {
        owner->Destroy();
        return;
    }
    GameObject* const target = GetFactory()->FindGameObject(targets[currentTarget]);
    GameObject* const place = GetFactory()->FindGameObject(posToBe);
    // If either lookup gives null, the frame is skipped and currentTarget stays, so the sequence
    // waits at this target.
    if (target == nullptr || place == nullptr)
    {
        return;
    }
    Transform* const transform = owner->GetComponent<Transform>();
    const Transform* const placeTransform = place->GetComponent<Transform>();
    if (transform != nullptr && placeTransform != nullptr)
    {
        transform->m_position = placeTransform->m_world_pos;
        transform->LookAt(target, flip, MathLib::ZVector3(0.0f, 1.0f, 0.0f));
    }
    const SpriteComponent* const sprite = target->GetComponent<SpriteComponent>();
    // A target without a SpriteComponent does not count as faded, so the index stays on it.
    if (sprite != nullptr && sprite->color.w <= 0.0f)
    {
        ++currentTarget;
    }
}
