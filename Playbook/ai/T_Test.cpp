/*
 * Builds a small tree that runs sensing and steering side by side, with Update ticking it. Sensing
 * is gated by a proximity check, then tries to flee behind a health check and otherwise chases.
 */
#include "ai/T_Test.h"

#include "ai/Composites.h"
#include "ai/MovementLeaves.h"
#include "ai/SensingLeaves.h"
#include "ai/SteeringLeaves.h"
#include "reflection/ClassRegistry.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<T_Test>(), true);

} // namespace

Component* T_Test::GetClass()
{
    return new T_Test();
}

Component* T_Test::Clone()
{
    return new T_Test(*this);
}

T_Test::~T_Test() = default;

void T_Test::Start()
{
    ClearNodes();
    C_Parallel* const root = AddNode<C_Parallel>(nullptr, "C_Parallel");
    C_ActiveSequencer* const sensing = AddNode<C_ActiveSequencer>(root, "C_ActiveSequencer");
    AddNode<L_ProximityDetection>(sensing, "L_ProximityDetection");
    C_ActiveSelector* const choice = AddNode<C_ActiveSelector>(sensing, "C_ActiveSelector");
    C_ActiveSequencer* const retreat = AddNode<C_ActiveSequencer>(choice, "C_ActiveSequencer2");
    AddNode<L_HealthShieldDetection>(retreat, "L_HealthShieldDetection");
    AddNode<L_Flee>(retreat, "L_Flee");
    AddNode<L_Chase>(choice, "L_Chase");
    // Sits outside the proximity check, so steering is not gated by it. Its limits stay at the
    // defaults, speed 20 and force 0.8.
    AddNode<L_Steering>(root, "L_Steering");
}

void T_Test::Update()
{
    TickRoot();
}
