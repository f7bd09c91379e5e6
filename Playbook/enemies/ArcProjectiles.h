#pragma once

#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

// The minions' plain shot: flies on its Rigidbody's velocity, hurts the
// player it touches and, with "destroyUponCollision", goes at the touch.
class ArcProjectiles : public Monobehaviour
{
public:
    ArcProjectiles();
    ArcProjectiles(const ArcProjectiles& other);

    Component*       GetClass() override;
    Component*       Clone() override;
                     ~ArcProjectiles() override;

    void             Start() override;
    void             Update() override;
    // The player on either side of the contact takes "damage" on every
    // step; the sound and the shield bubble come once.
    void             OnCollisionEnter(Collision collision) override;

    float            damage = 0.0f;
    bool             destroyUponCollision = false;
    float            m_lifetime = 5.0f;
    float            m_time = 0.0f;
    bool             hit = false;
    GameObjectHolder mgr;

private:
    void             Reflect();
};
