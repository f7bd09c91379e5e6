/*
 * Step moves currentPos from startPos towards endPos by a fixed amount per call, x and y each on
 * its own. Progress is kept as distance travelled per axis, not by comparing with the end, so the
 * shorter axis stops while the other goes on. A call with isTweening false puts the run back to
 * its start; until then done stays set.
 */
#include "factory/graphics/components/TweenComponent.h"

#include <cmath>

namespace
{

// Moves position by steps towards the end across distance, while travelled
// has not covered it.
void StepAxis(float& position, float& travelled, float distance, float steps)
{
    if (travelled < std::fabs(distance))
    {
        // distance is start minus end, so a positive one means the end lies lower. Only whole
        // steps are taken: distance 1 with steps 0.4 ends at 1.2 travelled.
        position += distance > 0.0f ? -steps : steps;
        travelled += steps;
    }
}

} // namespace

TweenComponent::TweenComponent()
{
    AddVariable("startPos", &startPos);
    AddVariable("endPos", &endPos);
    AddVariable("steps", &steps);
    AddVariable("isTweening", &isTweening);
    AddVariable("Sequence", &Sequence);
}

Component* TweenComponent::GetClass()
{
    return new TweenComponent();
}

Component* TweenComponent::Clone()
{
    return new TweenComponent(*this);
}

void TweenComponent::AddToImGUIPlusPlus()
{
}

TweenComponent::~TweenComponent() = default;

MathLib::ZVector2 TweenComponent::Step()
{
    if (!isTweening)
    {
        currentPos = startPos;
        travelledX = 0.0f;
        travelledY = 0.0f;
        done = false;
        return MathLib::ZVector2(currentPos.x, currentPos.y);
    }
    if (!done && travelledX == 0.0f && travelledY == 0.0f)
    {
        // A run starts at the start, whatever position the last run or none
        // left.
        currentPos = startPos;
    }
    const float dx = startPos.x - endPos.x;
    const float dy = startPos.y - endPos.y;
    if (steps <= 0.0f)
    {
        done = true;
        return MathLib::ZVector2(currentPos.x, currentPos.y);
    }
    StepAxis(currentPos.x, travelledX, dx, steps);
    StepAxis(currentPos.y, travelledY, dy, steps);
    if (std::fabs(dx) <= travelledX && std::fabs(dy) <= travelledY)
    {
        done = true;
    }
    return MathLib::ZVector2(currentPos.x, currentPos.y);
}
