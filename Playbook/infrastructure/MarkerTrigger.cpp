/*
 * Walks the player through a fixed row of markers by comparing the camera's position with the
 * current one. Start collects the marker handles and hides those after the first; Update tests
 * proximity and hands a reached marker to PassMarker, which advances currentTrigger and starts the
 * matching sound. currentTrigger is the shared state: it indexes the marker list, picks the music
 * track and, at its final value, switches Update over to the cutscene.
 */
#include "infrastructure/MarkerTrigger.h"

#include "cutscenes/CutSceneL1S1toS2.h"
#include "factory/graphics/components/SpriteComponent.h"
#include "infrastructure/Missing.h"
#include "platform/SoundManager.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "ui/BGMController.h"

#include <iostream>

namespace
{

// The comma expression runs the registration for its side effect during static initialisation and
// leaves true in the constant.
[[maybe_unused]] const bool cRegistered = (RegisterComponentType<MarkerTrigger>(), true);

const char* const cMarkerNames[] = { "Marker", "Marker2", "Marker3" };
// The value currentTrigger has once the last marker is passed. It must equal the number of names
// in cMarkerNames, or the cutscene would start at the wrong point or not at all.
const int         cLastTrigger = 3;

void SetSpriteAlpha(GameObject* object, float alpha)
{
    if (object == nullptr)
    {
        return;
    }
    SpriteComponent* const sprite = object->GetComponent<SpriteComponent>();
    if (sprite != nullptr)
    {
        sprite->color.w = alpha;
    }
}

GameObject* Held(const GameObjectHolder& holder)
{
    return holder != nullptr ? *holder : nullptr;
}

} // namespace

MarkerTrigger::MarkerTrigger()
{
    Reflect();
}

MarkerTrigger::MarkerTrigger(const MarkerTrigger& other)
    : Monobehaviour(other)
    , currentTrigger(other.currentTrigger)
    , markers(other.markers)
    , checkBound(other.checkBound)
    , musicMissingReported(other.musicMissingReported)
    , cutsceneMissingReported(other.cutsceneMissingReported)
{
    Reflect();
}

void MarkerTrigger::Reflect()
{
    AddVariable("checkBound", &checkBound);
}

Component* MarkerTrigger::GetClass()
{
    return new MarkerTrigger();
}

Component* MarkerTrigger::Clone()
{
    return new MarkerTrigger(*this);
}

MarkerTrigger::~MarkerTrigger() = default;

void MarkerTrigger::Start()
{
    // A clone copies the list, so it is emptied first to keep exactly one entry per name.
    markers.clear();
    for (const char* const name : cMarkerNames)
    {
        GameObject* const* const entry = GetFactory()->FindGameObjectHandle(name);
        if (entry == nullptr)
        {
            ReportMissing("MarkerTrigger", std::string("marker \"") + name + "\"");
        }
        // Pushed even when nothing was found, so that positions in the list still match
        // currentTrigger.
        markers.push_back(entry);
    }
    // Begins at 1: the first marker keeps the alpha the scene gave it.
    for (std::size_t i = 1; i < markers.size(); ++i)
    {
        SetSpriteAlpha(Held(markers[i]), 0.0f);
    }
}

void MarkerTrigger::Update()
{
    GameObject* const camera = GetFactory()->FindGameObject("MainCamera");
    if (currentTrigger >= 0 && currentTrigger < static_cast<int>(markers.size()) && camera != nullptr)
    {
        GameObject* const marker = Held(markers[currentTrigger]);
        Transform* const cameraTransform = camera->GetComponent<Transform>();
        const Transform* const markerTransform = ComponentOf<Transform>(marker);
        if (cameraTransform != nullptr && markerTransform != nullptr &&
            cameraTransform->ProximityCheck(markerTransform->m_world_pos, checkBound))
        {
            PassMarker(marker);
        }
    }
    // Tested after the proximity step, so passing the third marker reaches the cutscene in the
    // same frame.
    if (currentTrigger == cLastTrigger)
    {
        RunCutscene();
    }
}

void MarkerTrigger::PassMarker(GameObject* marker)
{
    std::cout << "currentTrigger: " << currentTrigger << "\n";
    SetSpriteAlpha(marker, 0.0f);
    // Advanced before the lines below use it. Passing index 0 gives 1, which shows "Marker2" and
    // starts track 1; passing index 2 gives 3, which has no marker and no track.
    ++currentTrigger;
    if (currentTrigger < static_cast<int>(markers.size()))
    {
        SetSpriteAlpha(Held(markers[currentTrigger]), 1.0f);
        StartNextTrack();
    }
}

void MarkerTrigger::StartNextTrack()
{
    GameObject* const scripts = GetFactory()->FindGameObject("AllScripts");
    BGMController* const music = ComponentOf<BGMController>(scripts);
    // Played before the controller is checked, so the chime does not depend on the music being
    // there.
    SoundManager::GetInstance().PlayAudio("Checkpoint", false, 0.7f);
    if (music == nullptr)
    {
        if (!musicMissingReported)
        {
            ReportMissing("MarkerTrigger", "BGMController on \"AllScripts\"");
            musicMissingReported = true;
        }
        return;
    }
    // PassMarker only calls this with 1 or 2, so the other branch serves track 2.
    if (currentTrigger == 1)
    {
        music->AddTrack(1, 0.001f, false);
    }
    else
    {
        music->AddTrack(currentTrigger, 0.5f, true);
    }
}

void MarkerTrigger::RunCutscene()
{
    GameObject* const scripts = GetFactory()->FindGameObject("AllScripts");
    CutSceneL1S1toS2* const cutscene = ComponentOf<CutSceneL1S1toS2>(scripts);
    if (cutscene == nullptr)
    {
        if (!cutsceneMissingReported)
        {
            ReportMissing("MarkerTrigger", "CutSceneL1S1toS2 on \"AllScripts\"");
            cutsceneMissingReported = true;
        }
        return;
    }
    cutscene->active = true;
}
