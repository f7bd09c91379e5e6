#pragma once

#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

#include <vector>

// The three checkpoints of the first level: when "MainCamera" comes within
// "checkBound" of the current marker, that marker hides, the next shows, a
// chime plays and the next music track starts; past the third the level's
// cutscene starts.
class MarkerTrigger : public Monobehaviour
{
public:
    MarkerTrigger();
    // The copy's variables are its own; it holds the same markers.
    MarkerTrigger(const MarkerTrigger& other);

    Component*                    GetClass() override;
    Component*                    Clone() override;
                                  ~MarkerTrigger() override;

    void                          Start() override;
    void                          Update() override;

    int                           currentTrigger = 0;
    // "Marker", "Marker2", "Marker3", by handle: a marker gone from the scene
    // reads empty and is never touched.
    std::vector<GameObjectHolder> markers;
    float                         checkBound = 10.0f;

private:
    void                          Reflect();
    void                          PassMarker(GameObject* marker);
    void                          StartNextTrack();
    void                          RunCutscene();

    // A missing object is reported once, not every frame.
    bool                          musicMissingReported = false;
    bool                          cutsceneMissingReported = false;
};
