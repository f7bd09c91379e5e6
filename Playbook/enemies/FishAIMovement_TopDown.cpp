/*
 * Moves its object to and fro along a curve and turns it toward the player's object. Each Update
 * turns first, from the position of the frame before, then places the object at pathT, and last
 * lets StepPath advance pathT for the next frame. The flag returning holds the direction of travel
 * between frames.
 */
#include "enemies/FishAIMovement_TopDown.h"

#include "cutscenes/BezierCurve.h"
#include "reflection/ClassRegistry.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"

using MathLib::ZVector3;

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<FishAIMovement_TopDown>(), true);

const char* const cBehaviour = "FishAIMovement_TopDown";

} // namespace

FishAIMovement_TopDown::FishAIMovement_TopDown()
{
    Reflect();
}

FishAIMovement_TopDown::FishAIMovement_TopDown(const FishAIMovement_TopDown& other)
    : Monobehaviour(other)
    , movementSpeed(other.movementSpeed)
    , pathT(other.pathT)
    , returning(other.returning)
{
    Reflect();
}

void FishAIMovement_TopDown::Reflect()
{
    AddVariable("movementSpeed", &movementSpeed);
}

Component* FishAIMovement_TopDown::GetClass()
{
    return new FishAIMovement_TopDown();
}

Component* FishAIMovement_TopDown::Clone()
{
    return new FishAIMovement_TopDown(*this);
}

FishAIMovement_TopDown::~FishAIMovement_TopDown() = default;

void FishAIMovement_TopDown::Update()
{
    Transform* const own = owner->GetComponent<Transform>();
    if (own == nullptr)
    {
        missing.Report(cBehaviour, "Transform on its own object");
        return;
    }
    GameObject* const target = GetFactory()->FindGameObject("Player_Independent");
    if (target != nullptr)
    {
        own->LookAt(target, false, ZVector3(0.0f, 1.0f, 0.0f));
    }
    else
    {
        missing.Report(cBehaviour, "object \"Player_Independent\" to face");
    }
    // A curve without points has no start: the fish stays where it is.
    const BezierCurve* const curve = owner->GetComponent<BezierCurve>();
    if (curve != nullptr && !curve->controlPoints.empty())
    {
        // Evaluated before the step, so a new fish is first placed at pathT 0.
        own->m_position = curve->Evaluate(pathT);
    }
    StepPath();
}

// Needs a movementSpeed of zero or more, as each direction tests only the end it is heading for.
// At 0.5 and frames of 0.02 s a step is 0.01: 0.995 becomes 1.005, is cut to 1 and turns round,
// and the next frame gives 0.99.
void FishAIMovement_TopDown::StepPath()
{
    const float step = movementSpeed * ZTime::GetInstance().deltaTime;
    if (!returning)
    {
        pathT += step;
        if (pathT > 1.0f)
        {
            pathT = 1.0f;
            returning = true;
        }
    }
    else
    {
        pathT -= step;
        if (pathT < 0.0f)
        {
            pathT = 0.0f;
            returning = false;
        }
    }
}
