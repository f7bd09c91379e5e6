#pragma once

class GameObject;
class Rigidbody;
class Transform;

// An owner's Transform and Rigidbody as physics reads them every step: looked
// up again only when the component store or the owner changed since.
class OwnerComponents
{
public:
    Transform*          GetTransform(GameObject* owner);
    Rigidbody*          GetBody(GameObject* owner);

private:
    void                Refresh(GameObject* owner);

    // Zero is a store generation never current: the first use looks up.
    unsigned long long  generation = 0;
    const GameObject*   lookedUpFor = nullptr;
    Transform*          transform = nullptr;
    Rigidbody*          body = nullptr;
};
