/*
 * Watches the object named "TriggeredEnemy" and, when its hull is used up, fades the audio and
 * asks for the next scene.
 */
#include "enemies/MainFishChampion.h"

#include "infrastructure/SceneChange.h"
#include "platform/SoundManager.h"
#include "player/CommonShipSys.h"
#include "reflection/ClassRegistry.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<MainFishChampion>(), true);

const float cFadeOutSeconds = 3.0f;

} // namespace

Component* MainFishChampion::GetClass()
{
    return new MainFishChampion();
}

Component* MainFishChampion::Clone()
{
    return new MainFishChampion(*this);
}

MainFishChampion::~MainFishChampion() = default;

void MainFishChampion::Update()
{
    GameObject* const champion = GetFactory()->FindGameObject("TriggeredEnemy");
    if (champion == nullptr)
    {
        // An absent object is passed over without a report and looked for again next frame. The
        // ending needs it to be still there when its hull is at or below zero.
        return;
    }
    const CommonShipSys* const ship = champion->GetComponent<CommonShipSys>();
    if (ship == nullptr)
    {
        missing.Report("MainFishChampion", "CommonShipSys on \"TriggeredEnemy\"");
        return;
    }
    if (ship->currHullHealth <= 0.0f)
    {
        SoundManager::GetInstance().FadeOutAllAudio(cFadeOutSeconds);
        RequestScene("Level1S4");
    }
}
