/*
 * Each frame the main camera's distance from the origin decides between three states: inside the
 * warning bound the sprite fades out, beyond it the sprite fades in, and beyond the outer bound
 * the scene is reloaded. Start has to run first, because it stores the scene name used for the
 * reload.
 */
#include "player/BoundaryChecker.h"

#include "factory/graphics/components/SpriteComponent.h"
#include "platform/SoundManager.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<BoundaryChecker>(), true);

// Alpha a frame, not scaled by the frame time.
const float cWarningStep = 0.03f;
const float cFadeOutSeconds = 3.0f;

} // namespace

BoundaryChecker::BoundaryChecker()
{
    Reflect();
}

BoundaryChecker::BoundaryChecker(const BoundaryChecker& other)
    : Monobehaviour(other)
    , maxBound(other.maxBound)
    , warningBound(other.warningBound)
    , sceneName(other.sceneName)
{
    Reflect();
}

void BoundaryChecker::Reflect()
{
    AddVariable("maxBound", &maxBound);
    AddVariable("warningBound", &warningBound);
}

Component* BoundaryChecker::GetClass()
{
    return new BoundaryChecker();
}

Component* BoundaryChecker::Clone()
{
    return new BoundaryChecker(*this);
}

BoundaryChecker::~BoundaryChecker() = default;

void BoundaryChecker::Start()
{
    sceneName = GetFactory()->GetCurrentSceneName();
}

void BoundaryChecker::Update()
{
    GameObject* const camera = GetFactory()->FindGameObject("MainCamera");
    Transform* const cameraTransform = ComponentOf<Transform>(camera);
    if (cameraTransform == nullptr)
    {
        return;
    }
    // Squared lengths are compared, which saves a square root: with a warningBound of 100, a
    // camera 110 away gives 12100 against 10000.
    const float distanceSq = cameraTransform->m_position.LengthSq();
    GameObject* const warning = GetFactory()->FindGameObject("WarningUI");
    SpriteComponent* const sprite = ComponentOf<SpriteComponent>(warning);
    if (distanceSq > warningBound * warningBound)
    {
        // The test comes before the step, so from 0 the alpha passes 1 on the 34th frame, at about
        // 1.02.
        if (sprite != nullptr && sprite->color.w < 1.0f)
        {
            sprite->color.w += cWarningStep;
        }
        // Nested in the warning test, so maxBound has effect only beyond warningBound.
        if (distanceSq > maxBound * maxBound)
        {
            SoundManager::GetInstance().FadeOutAllAudio(cFadeOutSeconds);
            GetFactory()->ChangeScene(sceneName);
        }
    }
    else if (sprite != nullptr && sprite->color.w > 0.0f)
    {
        sprite->color.w -= cWarningStep;
    }
}
