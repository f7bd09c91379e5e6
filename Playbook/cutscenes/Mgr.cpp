/*
 * Chooses a level's opening camera move from the scene's name and hands it to the camera rig.
 * Start finds the partners, sorts the scene into one of five kinds and fills config for it; one of
 * the three request methods then adds positions or track points and calls StartTransit. The config
 * is a member shared by all of them, so what Start writes before a request is part of that
 * request.
 */
#include "cutscenes/Mgr.h"

#include "cutscenes/CamTransit.h"
#include "cutscenes/TrackPoints.h"
#include "infrastructure/Missing.h"
#include "player/FlatController.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/Factory.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

#include <algorithm>
#include <initializer_list>

using MathLib::ZVector3;

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<Mgr>(), true);

const char* const cBehaviour = "Mgr";
const ZVector3    cWest(-1.0f, 0.0f, 0.0f);

// Compares the text and not the pointers, as name is a std::string; case counts.
bool OneOf(const std::string& name, std::initializer_list<const char*> names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A root's world position is its position, whether or not a frame has
// drawn it yet.
ZVector3 WorldPosition(const Transform& transform)
{
    return transform.owner != nullptr && transform.owner->GetParent() == nullptr ? transform.m_position
                                                                                 : transform.m_world_pos;
}

// The arc scenes' shared constants.
void FillArc(CamTransitConfig& config)
{
    config.depth = 10.0f;
    config.speed = 50.0f;
    config.lerpStr = 0.2f;
    config.arcLength = 100.0f;
    config.trackDepth = 20.0f;
    config.triggerTreshold = 0.65f;
}

} // namespace

Mgr::Mgr()
{
    Reflect();
}

Mgr::Mgr(const Mgr& other)
    : Monobehaviour(other)
    , sceneName(other.sceneName)
    , config(other.config)
    , camTransit(other.camTransit)
    , flatController(other.flatController)
{
    Reflect();
}

void Mgr::Reflect()
{
    AddVariable("sceneName", &sceneName);
}

Component* Mgr::GetClass()
{
    return new Mgr();
}

Component* Mgr::Clone()
{
    return new Mgr(*this);
}

Mgr::~Mgr() = default;

void Mgr::Start()
{
    Interface::FactoryInterface* const factory = GetFactory();
    sceneName = factory->GetCurrentSceneName();
    camTransit = ComponentOf<CamTransit>(factory->FindGameObjectWithTag("MainCamera"));
    flatController = ComponentOf<FlatController>(factory->FindGameObjectWithTag("Player"));

    // No name stands in two of these groups, so the order of the branches below does not decide
    // anything. A scene in none of them gets no transit at all.
    const bool arc = OneOf(sceneName, { "Encounter_01", "Encounter_Boss_01", "Level1S2", "PointTest", "TestPart" });
    const bool westArc = OneOf(sceneName, { "Level2S6", "Level2S7" });
    const bool track = sceneName == "OldLevel1S3";
    // "Level1S3_2" is the second half of "Level1S3" and opens the same way.
    const bool topDown = OneOf(sceneName, { "Level1S3", "Level1S3_2", "Level1S2_Alt", "Level2S5", "LevelCredits" });
    const bool farArc = sceneName == "Level1S5";
    if (!(arc || westArc || track || topDown || farArc))
    {
        return;
    }
    // Tested only after the scene is known to need a move, so other scenes bring no message. The
    // request methods use camTransit unchecked and rely on this.
    if (camTransit == nullptr)
    {
        ReportMissing(cBehaviour, "CamTransit on the object tagged \"MainCamera\": the level opens without its camera move");
        return;
    }
    if (arc || westArc)
    {
        // Must come before RequestArc, which works out its positions from depth and trackDepth.
        FillArc(config);
        RequestArc(factory->FindGameObjectWithTag("FocusPoint"), westArc);
    }
    else if (track)
    {
        config.speed = 10.0f;
        config.lerpStr = 0.5f;
        config.changeRange = 0.5f;
        RequestTrack();
    }
    else if (topDown)
    {
        RequestTopDown(factory->FindGameObjectWithTag("FocusPoint"));
    }
    else
    {
        config.depth = 10.0f;
        config.speed = 50.0f;
        config.lerpStr = 0.2f;
        config.arcLength = 110.0f;
        config.trackDepth = 50.0f;
        config.triggerTreshold = 0.7f;
        RequestArc(factory->FindGameObject("a"), true);
    }
}

void Mgr::RequestArc(GameObject* const focus, const bool fromTheWest)
{
    const Transform* const focusTransform = ComponentOf<Transform>(focus);
    if (focusTransform == nullptr)
    {
        ReportMissing(cBehaviour, "focus for the arc of \"" + sceneName + "\": the level opens without its camera move");
        return;
    }
    config.focus = focus;
    // The arc starts trackDepth away from the focus, to the west or along the focus's own forward
    // axis.
    const ZVector3 away = fromTheWest ? cWest : focusTransform->m_forward;
    config.targetPos = WorldPosition(*focusTransform) + away * config.trackDepth;
    // The ship stands between the camera and the focus: east of the arc's
    // start in the west-facing scenes.
    if (sceneName == "Level1S5")
    {
        // With the focus at the origin, a trackDepth of 50 and a depth of 10, the target is at x =
        // -50 and the base at -40.
        config.basePos = config.targetPos - cWest * config.depth;
    }
    else if (fromTheWest)
    {
        // Twice the depth here: with the focus at the origin, trackDepth 20 and depth 10, the
        // target is at x = -20 and the base at 0.
        config.basePos = config.targetPos + ZVector3(2.0f, 0.0f, 0.0f) * config.depth;
    }
    else
    {
        // Back towards the focus by depth: for a forward of (0, 0, 1) the target is at z = 20 and
        // the base at z = 10.
        config.basePos = config.targetPos - away * config.depth;
    }
    camTransit->StartTransit(1, 0, config, false);
}

// The track's points are the "path_01" objects in the order of their
// numbers; a number outside the count, or a second of the same, is left out.
void Mgr::RequestTrack()
{
    // Emptied first, since the points are appended and config outlives the call.
    config.trackObjects.clear();
    const std::vector<GameObject*> points = GetFactory()->FindGameObjectsWithTag("path_01");
    // Numbers count from 0. Three points numbered 0, 2 and 2 give a track of two: the 0 and
    // whichever 2 was found first.
    for (int number = 0; number < static_cast<int>(points.size()); ++number)
    {
        for (GameObject* const point : points)
        {
            const TrackPoints* const place = ComponentOf<TrackPoints>(point);
            if (place != nullptr && place->num == number)
            {
                config.trackObjects.push_back(point);
                break;
            }
        }
    }
    const Transform* const first =
        config.trackObjects.empty() ? nullptr : ComponentOf<Transform>(config.trackObjects.front());
    if (first == nullptr)
    {
        ReportMissing(cBehaviour, "object tagged \"path_01\" numbered within their count: the track is not flown");
        return;
    }
    config.targetPos = first->m_position;
    camTransit->StartTransit(2, 0, config, false);
}

void Mgr::RequestTopDown(GameObject* const focus)
{
    config.focus = focus;
    // The other tuning values of config keep their defaults in top-down scenes.
    config.depth = 60.0f;
    config.basePos = ZVector3();
    camTransit->StartTransit(3, 3, config, true);
}
