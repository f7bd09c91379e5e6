/*
 * Tracks which named enemies are down and leads to the next scene through a white fade. Start
 * seeds the defeated map with false entries, EnemyDefeated turns them true and creates the fade
 * object when no false one is left, and Update then polls that object's opacity. Start has to come
 * before the first report, since an unseeded map has no false entry to hold the ending back.
 */
#include "enemies/EnemyStates.h"

#include "factory/graphics/Graphics.h"
#include "factory/graphics/components/SpriteComponent.h"
#include "infrastructure/SceneChange.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/FactoryInterface.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<EnemyStates>(), true);

const char* const cBehaviour = "EnemyStates";
const char* const cNextScene = "Level1S3_2";

} // namespace

EnemyStates::EnemyStates()
{
    Reflect();
}

EnemyStates::EnemyStates(const EnemyStates& other)
    : Monobehaviour(other)
    , HPBAR_NAME(other.HPBAR_NAME)
    , MINION_NAME(other.MINION_NAME)
    , enemy1(other.enemy1)
    , enemy2(other.enemy2)
    , enemy3(other.enemy3)
    , whiteSprite(other.whiteSprite)
    , sceneRequested(other.sceneRequested)
    , defeated(other.defeated)
    , fading(other.fading)
{
    Reflect();
}

void EnemyStates::Reflect()
{
    AddVariable("HPBAR_NAME", &HPBAR_NAME);
    AddVariable("MINION_NAME", &MINION_NAME);
    AddVariable("enemy1", &enemy1);
    AddVariable("enemy2", &enemy2);
    AddVariable("enemy3", &enemy3);
}

Component* EnemyStates::GetClass()
{
    return new EnemyStates();
}

Component* EnemyStates::Clone()
{
    return new EnemyStates(*this);
}

EnemyStates::~EnemyStates() = default;

void EnemyStates::Start()
{
    for (const std::string* const name : { &enemy1, &enemy2, &enemy3 })
    {
        // Fields with the same name share one entry, so a single report clears them together.
        defeated[*name] = false;
    }
}

void EnemyStates::EnemyDefeated(const std::string name)
{
    // A name that was not seeded adds a true entry, which does not block the ending.
    defeated[name] = true;
    for (const std::map<std::string, bool>::value_type& entry : defeated)
    {
        if (!entry.second)
        {
            return;
        }
    }
    graphics::GetInstance().textManager.setEnabled(false);
    whiteSprite = GetFactory()->InstantiatePrefabHandle("White");
    fading = whiteSprite != nullptr;
    if (!fading)
    {
        missing.Report(cBehaviour, "prefab \"White\": the stage does not end");
    }
}

void EnemyStates::Update()
{
    // sceneRequested keeps the request to a single one, and fading keeps the frames before the
    // last defeat from reporting a lost "White".
    if (sceneRequested || !fading)
    {
        return;
    }
    SpriteComponent* const sprite = ComponentOf<SpriteComponent>(whiteSprite);
    if (whiteSprite == nullptr)
    {
        missing.Report(cBehaviour, "\"White\" any more: it went before it was opaque");
        return;
    }
    if (sprite == nullptr)
    {
        missing.Report(cBehaviour, "SpriteComponent on \"White\": the stage does not end");
        return;
    }
    // Nothing in this class raises the opacity; it only waits for w to reach 1.
    if (sprite->color.w >= 1.0f)
    {
        RequestScene(cNextScene);
        sceneRequested = true;
    }
}
