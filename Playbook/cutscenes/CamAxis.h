#pragma once

#include "math/Vector3.h"
#include "runtime/Monobehaviour.h"

// The camera's current viewing axes, published on the object tagged
// "camAxis" for the ship controller, the weapons and the effects that place
// things by the view. All three are unit vectors once set.
class CamAxis : public Monobehaviour
{
public:
    CamAxis();
    // The copy's variables are its own.
    CamAxis(const CamAxis& other);

    Component*        GetClass() override;
    Component*        Clone() override;
                      ~CamAxis() override;

    // The axes for a view along direction: the up reference is (0, 0, -1)
    // when the view is straight up or down, else (0, 1, 0). A zero or
    // non-finite direction leaves the axes as they are.
    static void       SetLookAt(CamAxis& axis, MathLib::ZVector3 direction);

    MathLib::ZVector3 endVecLookAt;
    MathLib::ZVector3 endVecLookAt_X;
    MathLib::ZVector3 endVecLookAt_Y;

private:
    void              Reflect();
};
