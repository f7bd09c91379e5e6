#pragma once

#include "infrastructure/Missing.h"
#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

#include <vector>

class CamAxis;
class Transform;

// The track mode: the camera flies from point to point of the track the
// rig hands over, taking the next within "changeRange" of the one ahead; past
// the last it only keeps its view.
class CamTunnel : public Monobehaviour
{
public:
    CamTunnel();
    // The copy's variables are its own; it borrows the same partners.
    CamTunnel(const CamTunnel& other);

    Component*                    GetClass() override;
    Component*                    Clone() override;
                                  ~CamTunnel() override;

    void                          Start() override;
    void                          Update() override;
    void                          FollowTrack();

    int                           trackNumber = 0;
    float                         changeRange = 0.0f;
    float                         speed = 0.0f;
    float                         lerpStr = 0.0f;
    std::vector<GameObjectHolder> trackPoints;
    GameObjectHolder              cameraObject;
    Transform*                    cameraTransform = nullptr;
    bool                          finished = false;
    bool                          hold = false;
    GameObjectHolder              camAxisObject;
    CamAxis*                      camAxis = nullptr;

private:
    void                          Reflect();
    void                          RefreshPartners();

    unsigned long long            partnersSeenAt = 0;
    MissingReports                missing;
};
