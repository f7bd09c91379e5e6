#pragma once

#include "runtime/Component.h"

#include "math/Vector3.h"
#include "math/Vector4.h"

// A light of the deferred lighting pass, placed by its object's Transform.
class LightComponent : public Component
{
public:
    LightComponent();
    LightComponent(const LightComponent& other) = default;

    Component*        GetClass() override;
    Component*        Clone() override;
    void              AddToImGUIPlusPlus() override;
                      ~LightComponent() override;

    // Colour and intensity; also the colour of the light volume.
    MathLib::ZVector4 m_diffuseIntensity = MathLib::ZVector4(0.7f, 0.3f, 0.0f, 1.0f);
    MathLib::ZVector4 m_lookAt = MathLib::ZVector4(0.0f, 0.0f, 0.0f, 1.0f);
    int               m_lightType = 2;
    // Cone angles in degrees.
    float             umbra = 60.0f;
    float             penumbra = 55.0f;
    // Passed to the lighting program unchanged.
    MathLib::ZVector4 m_cs = MathLib::ZVector4(1.0f, 0.0f, 0.0f, 0.0f);
    // Non-zero draws the light volume.
    int               m_makeVisible = 0;
    // The primitive mesh drawn as the volume; 1 is the sphere.
    int               volumeMeshId = 1;
    // Saved and loaded; nothing reads it.
    MathLib::ZVector3 m_scale;
};
