#pragma once

class GameObject;
class SphereCollider;

// A rigid body and a sphere collider of that radius on the object, ready for
// the next physics step: contact tests touch objects through it.
SphereCollider* AddContactSphere(GameObject* object, float radius);
