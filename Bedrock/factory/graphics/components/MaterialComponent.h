#pragma once

#include "runtime/Component.h"

#include "factory/graphics/components/ComponentLookups.h"
#include "math/Vector3.h"
#include "math/Vector4.h"

#include <string>

// The surface of an object drawn through a MeshComponent; the same class is
// the material asset of ".MATERIAL" files. Texture names are the lasting
// reference, the indices are those of the running program's textures.
class MaterialComponent : public Component
{
public:
    // Takes the index of "default_normal" when that texture is loaded.
    MaterialComponent();
    MaterialComponent(const MaterialComponent& other) = default;

    Component*        GetClass() override;
    Component*        Clone() override;
    void              AddToImGUIPlusPlus() override;
    // Each texture name that is loaded gives its slot that texture's index;
    // a name that is not loaded leaves the slot's index alone.
    void              Init() override;
                      ~MaterialComponent() override;

    // Takes a material asset: its name, its texture names (the indices then
    // looked up again, so an asset's stale index never sticks), colours,
    // factors and switches, the parallax depth and the gamma flag included.
    void              ApplyAsset(const MaterialComponent& asset);

    std::string       materialName;
    std::string       m_AlbedoName;
    std::string       m_AOName;
    std::string       m_METName;
    std::string       m_NORMALName = "default_normal";
    std::string       m_ROUGHName;
    std::string       m_HEIGHTName;
    int               m_Albedo = 2;
    int               m_AO = 3;
    int               m_MET = 4;
    int               m_NORMAL = 5;
    int               m_ROUGH = 6;
    int               m_HEIGHT = 5;
    // w is the opacity: below 1 the object is drawn as transparent.
    MathLib::ZVector4 m_color = MathLib::ZVector4(1.0f, 1.0f, 1.0f, 1.0f);
    float             m_ao = 1.0f;
    float             m_metalColor = 0.7f;
    float             m_roughColor = 0.4f;
    bool              m_reflectSkyBox = true;
    float             t_color = 0.0f;
    float             t_ao = 0.0f;
    float             t_metal = 0.0f;
    float             t_rough = 0.0f;
    MathLib::ZVector3 m_uvScale = MathLib::ZVector3(1.0f, 1.0f, 1.0f);
    float             m_ParallaxAmt = 0.05f;
    int               m_hasParallax = 0;
    int               m_hasNormal = 0;
    bool              GammaCorrect = false;

private:
    TextureSlots      Slots();
};
