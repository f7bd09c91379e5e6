#pragma once

#include "infrastructure/Missing.h"
#include "infrastructure/ZEnum.h"
#include "math/Vector3.h"
#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

#include <functional>
#include <unordered_map>
#include <vector>

class CamAxis;
class CamTransit;
class FlatController;
class Transform;

// On the object named "Mgr": the enemy shots the player should see coming.
// Emitters add what they fire; the charge beam reads the list to find
// bullets in its band. In the arc view a target that comes within 50 of the
// player's depth plane gets a "pointIndicator" marker where its screen point
// meets that plane, growing, brightening and reddening as it closes in.
// Handles, so a target destroyed meanwhile reads empty and is skipped. Each
// target is listed once, and a target that is gone or parked in its pool
// leaves the list at the next frame.
class HitPointIndicator : public Monobehaviour
{
public:
    HitPointIndicator() = default;
    HitPointIndicator(const HitPointIndicator& other) = default;

    Component*                    GetClass() override;
    Component*                    Clone() override;
                                  ~HitPointIndicator() override;

    void                          Start() override;
    void                          Update() override;
    // A target already listed, or an empty handle, is not added again.
    void                          AddTarget(GameObjectHolder target);
    // The marker of one target, until the target arrives, goes or passes
    // behind the camera.
    ZEnum<void>                   ShowIndicator(GameObjectHolder target);

    std::vector<GameObjectHolder> targets;

private:
    // The partners of a step, looked up afresh: any may go meanwhile.
    struct View
    {
        Transform*      camera = nullptr;
        CamTransit*     transit = nullptr;
        CamAxis*        axis = nullptr;
        FlatController* flight = nullptr;
    };

    bool                          Listed(const GameObjectHolder& target) const;
    // Keeps the targets for which keep holds, in their order.
    void                          KeepTargets(const std::function<bool(const GameObjectHolder&)>& keep);
    bool                          FindView(View& view);
    MathLib::ZVector3             PlanePoint(const MathLib::ZVector3& point, float depth) const;

    GameObjectHolder              mainCamera;
    GameObjectHolder              player;
    GameObjectHolder              camAxis;
    // Object id to its place in targets, for the targets last seen there.
    std::unordered_map<int, std::size_t> places;
    MissingReports                missing;
};
