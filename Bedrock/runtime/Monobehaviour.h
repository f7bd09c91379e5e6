#pragma once

#include "runtime/Component.h"

#include "physics/Collision.h"

// Base of scriptable behaviours. The frame calls Start on a behaviour's first
// playing frame (then LateStart) and Update on every later one, while its
// owner is active; physics calls OnCollisionEnter on started behaviours.
class Monobehaviour : public Component
{
public:
    Monobehaviour() = default;
    Monobehaviour(const Monobehaviour& other) = default;

    Component*   GetClass() override;
    // Keeps the started flag of the source.
    Component*   Clone() override;
    void         AddToImGUIPlusPlus() override;
                 ~Monobehaviour() override;

    virtual void Start();
    virtual void LateStart();
    virtual void Update();
    virtual void OnCollisionEnter(Collision collision);
    virtual void OnCollisionStay();
    virtual void OnCollisonEnd();
    virtual void OnTriggerEnter();
    virtual void OnTriggerStay();
    virtual void OnTriggerEnd();
    virtual void OnDestroy();

    // Sets the flag first, then runs Start.
    void         CallStartFn();
    void         ResetStarted();

    // Set once Start has run since play began; cleared when play stops.
    bool         started = false;
};
