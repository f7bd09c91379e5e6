#pragma once

#include "infrastructure/Missing.h"
#include "math/Vector3.h"
#include "runtime/Monobehaviour.h"

// Bobs its object between its start and one unit above it, 0.05 a frame.
class Hover : public Monobehaviour
{
public:
    Hover() = default;
    Hover(const Hover& other) = default;

    Component*        GetClass() override;
    Component*        Clone() override;
                      ~Hover() override;

    void              Start() override;
    void              Update() override;

    MathLib::ZVector3 topPosition;
    MathLib::ZVector3 bottomPosition;
    bool              rising = false;

private:
    MissingReports    missing;
};
