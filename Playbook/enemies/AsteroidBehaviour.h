#pragma once

#include "infrastructure/Missing.h"
#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

#include <vector>

// A ring of "AsteroidCount" "Asteroid"s about the world origin, at whole
// random heights, each orbiting by its own step of degrees a frame. Every
// "Sphere" in the scene gets a body and a collider sized from its parent.
// An asteroid keeps its orbit in its Transform: the angle in rotation y,
// the step in rotation z.
class AsteroidBehaviour : public Monobehaviour
{
public:
    AsteroidBehaviour();
    AsteroidBehaviour(const AsteroidBehaviour& other);

    Component*                    GetClass() override;
    Component*                    Clone() override;
                                  ~AsteroidBehaviour() override;

    void                          Start() override;
    void                          Update() override;

    int                           AsteroidCount = 10;
    float                         Radius = 100.0f;
    float                         Speed = 1.0f;
    int                           Height = 10;
    float                         Scale = 0.01f;

    bool                          ringBuilt = false;
    float                         ringAngle = 0.0f;
    // By handle: one destroyed elsewhere drops out of the orbit.
    std::vector<GameObjectHolder> asteroids;

private:
    void                          Reflect();
    void                          PlaceAsteroid(int index, int count);
    void                          SizeSpheres();

    MissingReports                missing;
};
