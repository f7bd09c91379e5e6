/*
 * Holds a surface's material values and lets the panel fill them from a named material asset or
 * set single textures by hand. Picking an asset goes through ApplyAsset, which copies its values
 * and then runs Init to turn the texture names into this run's numbers. Init does the same for a
 * loaded object and reports a material name the factory lacks, without fetching that material's
 * values. The panel and Init reach the textures through Slots.
 */
#include "factory/graphics/components/MaterialComponent.h"

#include "factory/graphics/Graphics.h"
#include "factory/graphics/components/ComponentPickers.h"
#include "runtime/FactoryInterface.h"
#include "runtime/MissingContent.h"

#include <imgui.h>

namespace
{

// Shared by every material panel: the asset list's filter and one per slot.
ImGuiTextFilter assetFilter;
ImGuiTextFilter slotFilters[TextureSlots::cCount];

} // namespace

MaterialComponent::MaterialComponent()
{
    AddVariable("materialName", &materialName, cHidden);
    AddVariable("m_AlbedoName", &m_AlbedoName, cHidden);
    AddVariable("m_AOName", &m_AOName, cHidden);
    AddVariable("m_METName", &m_METName, cHidden);
    AddVariable("m_NORMALName", &m_NORMALName, cHidden);
    AddVariable("m_ROUGHName", &m_ROUGHName, cHidden);
    AddVariable("m_HEIGHTName", &m_HEIGHTName, cHidden);
    AddVariable("m_color", &m_color);
    AddVariable("m_ao", &m_ao);
    AddVariable("m_metalColor", &m_metalColor);
    AddVariable("m_roughColor", &m_roughColor);
    AddVariable("m_reflectSkyBox", &m_reflectSkyBox);
    AddVariable("m_Albedo", &m_Albedo, cHidden);
    AddVariable("m_AO", &m_AO, cHidden);
    AddVariable("m_MET", &m_MET, cHidden);
    AddVariable("m_NORMAL", &m_NORMAL, cHidden);
    AddVariable("m_ROUGH", &m_ROUGH, cHidden);
    AddVariable("m_HEIGHT", &m_HEIGHT, cHidden);
    AddVariable("t_color", &t_color);
    AddVariable("t_ao", &t_ao);
    AddVariable("t_metal", &t_metal);
    AddVariable("t_rough", &t_rough);
    AddVariable("m_uvScale", &m_uvScale);
    AddVariable("m_ParallaxAmt", &m_ParallaxAmt);
    AddVariable("m_hasParallax", &m_hasParallax);
    AddVariable("m_hasNormal", &m_hasNormal);
    AddVariable("GammaCorrect", &GammaCorrect);
    // Asks the renderer directly instead of through FindTexture, so a normal map that is not
    // loaded goes unreported at this point. Clone uses the copy constructor and does not pass
    // here.
    graphics::GetInstance().FindTextureIndex(m_NORMALName, m_NORMAL);
}

Component* MaterialComponent::GetClass()
{
    return new MaterialComponent();
}

Component* MaterialComponent::Clone()
{
    return new MaterialComponent(*this);
}

void MaterialComponent::AddToImGUIPlusPlus()
{
    ImGui::TextColored(ImVec4(1.0f, 1.0f, 0.0f, 1.0f), "Material Prefab : ");
    ImGui::SameLine();
    ImGui::TextColored(ImVec4(1.0f, 0.0f, 0.0f, 1.0f), "%s", materialName.c_str());
    assetFilter.Draw();
    if (ImGui::BeginListBox("Material Prefab"))
    {
        // The click is only remembered inside the loop and applied after EndListBox, so the
        // material name compared for the highlight stays the same for all rows of this frame.
        const MaterialComponent* chosen = nullptr;
        for (const MaterialMap::value_type& asset : GetFactory()->GetMaterialMap())
        {
            // Rows show the map's key, while ApplyAsset stores the asset's own materialName. The
            // two must agree for the chosen row to be highlighted in the next frame.
            if (asset.second != nullptr && PassesFilter(assetFilter, asset.first) &&
                ImGui::Selectable(asset.first.c_str(), asset.first == materialName))
            {
                chosen = asset.second;
            }
        }
        ImGui::EndListBox();
        if (chosen != nullptr)
        {
            ApplyAsset(*chosen);
        }
    }
    PickTextureSlots(Slots(), slotFilters);
}

void MaterialComponent::Init()
{
    FindTextureSlots(Slots());
    // The material is a name only: its values were saved with the object.
    // Said missing once materials were read at all.
    const MaterialMap& materials = GetFactory()->GetMaterialMap();
    // A material name is reported only if it is non-empty and the map has other entries but not
    // this one. With an empty map nothing is said.
    if (!materialName.empty() && !materials.empty() && materials.count(materialName) == 0)
    {
        ReportMissingContent("material", materialName, "its objects keep the values they were saved with");
    }
}

MaterialComponent::~MaterialComponent() = default;

// Copies the registered values except the six texture numbers. A value added to the constructor's
// list has to be added here too, or picking an asset would leave the old one in place.
void MaterialComponent::ApplyAsset(const MaterialComponent& asset)
{
    materialName = asset.materialName;
    m_AlbedoName = asset.m_AlbedoName;
    m_AOName = asset.m_AOName;
    m_METName = asset.m_METName;
    m_NORMALName = asset.m_NORMALName;
    m_ROUGHName = asset.m_ROUGHName;
    m_HEIGHTName = asset.m_HEIGHTName;
    m_color = asset.m_color;
    m_ao = asset.m_ao;
    m_metalColor = asset.m_metalColor;
    m_roughColor = asset.m_roughColor;
    m_reflectSkyBox = asset.m_reflectSkyBox;
    t_color = asset.t_color;
    t_ao = asset.t_ao;
    t_metal = asset.t_metal;
    t_rough = asset.t_rough;
    m_uvScale = asset.m_uvScale;
    m_ParallaxAmt = asset.m_ParallaxAmt;
    m_hasParallax = asset.m_hasParallax;
    m_hasNormal = asset.m_hasNormal;
    GammaCorrect = asset.GammaCorrect;
    // Must come last, because it reads the names just copied. A texture that is not loaded keeps
    // the number this component had before, not the asset's number.
    Init();
}

TextureSlots MaterialComponent::Slots()
{
    // Entry i of both rows describes the same map, in the order of the picker labels. Swapping two
    // entries in one row alone would store one map's texture number under another map's name.
    return { { &m_AlbedoName, &m_AOName, &m_METName, &m_NORMALName, &m_ROUGHName, &m_HEIGHTName },
             { &m_Albedo, &m_AO, &m_MET, &m_NORMAL, &m_ROUGH, &m_HEIGHT } };
}
