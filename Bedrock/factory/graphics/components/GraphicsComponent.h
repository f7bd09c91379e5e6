#pragma once

#include "runtime/Component.h"

#include "factory/graphics/components/ComponentLookups.h"
#include "math/Vector3.h"
#include "math/Vector4.h"

#include <string>

// Draws one of the built-in primitive meshes with material values of its own.
class GraphicsComponent : public Component
{
public:
    GraphicsComponent();
    GraphicsComponent(const GraphicsComponent& other) = default;

    Component*        GetClass() override;
    Component*        Clone() override;
    void              AddToImGUIPlusPlus() override;
    // The primitive by m_MeshName, then the six textures by their names; a
    // name that is not there leaves its number as it is.
    void              Init() override;
                      ~GraphicsComponent() override;

    // 0 cube, 1 sphere, 2 plane.
    int               m_meshID = 1;
    int               m_Albedo = 2;
    int               m_AO = 3;
    int               m_MET = 4;
    int               m_NORMAL = 5;
    int               m_ROUGH = 6;
    int               m_HEIGHT = 5;
    std::string       m_AlbedoName;
    std::string       m_AOName;
    std::string       m_METName;
    std::string       m_NORMALName;
    std::string       m_ROUGHName;
    std::string       m_HEIGHTName;
    std::string       m_MeshName;
    MathLib::ZVector4 m_color = MathLib::ZVector4(1.0f, 1.0f, 1.0f, 1.0f);
    float             m_metalColor = 0.7f;
    float             m_roughColor = 0.4f;
    float             m_ao = 1.0f;
    float             t_color = 0.0f;
    float             t_ao = 0.0f;
    float             t_metal = 0.0f;
    float             t_rough = 0.0f;
    // Non-zero selects the parallax program.
    int               m_parallax = 0;
    float             m_heightScale = 1.0f;
    MathLib::ZVector3 m_uvScale = MathLib::ZVector3(1.0f, 1.0f, 1.0f);

private:
    TextureSlots      Slots();
};
