/*
 * Binds a primitive mesh and its material values to the names they are saved under, and connects
 * them to the shared pickers and look-ups. The mesh and each texture are held as a number and a
 * name: the panel sets both, and Init derives the number again from the name. Slots is the single
 * place that pairs the texture fields, and both the panel and Init go through it.
 */
#include "factory/graphics/components/GraphicsComponent.h"

#include "factory/graphics/Graphics.h"
#include "factory/graphics/components/ComponentPickers.h"

#include <imgui.h>

namespace
{

// Shared by every GraphicsComponent panel: the primitive's filter, then one
// per texture slot.
ImGuiTextFilter meshFilter;
ImGuiTextFilter slotFilters[TextureSlots::cCount];

} // namespace

GraphicsComponent::GraphicsComponent()
{
    // The mesh and texture names are hidden from the generic panel because the pickers edit them;
    // typed there, a name could part from its number.
    AddVariable("m_meshID", &m_meshID, cHidden);
    AddVariable("m_Albedo", &m_Albedo, cHidden);
    AddVariable("m_AO", &m_AO, cHidden);
    AddVariable("m_MET", &m_MET, cHidden);
    AddVariable("m_NORMAL", &m_NORMAL, cHidden);
    AddVariable("m_ROUGH", &m_ROUGH, cHidden);
    AddVariable("m_uvScale", &m_uvScale);
    AddVariable("m_color", &m_color);
    AddVariable("m_metalColor", &m_metalColor);
    AddVariable("m_roughColor", &m_roughColor);
    AddVariable("m_ao", &m_ao);
    AddVariable("m_parallax", &m_parallax);
    AddVariable("m_HEIGHT", &m_HEIGHT);
    AddVariable("m_heightScale", &m_heightScale);
    AddVariable("m_AlbedoName", &m_AlbedoName, cHidden);
    AddVariable("m_AOName", &m_AOName, cHidden);
    AddVariable("m_METName", &m_METName, cHidden);
    AddVariable("m_NORMALName", &m_NORMALName, cHidden);
    AddVariable("m_ROUGHName", &m_ROUGHName, cHidden);
    AddVariable("m_HEIGHTName", &m_HEIGHTName, cHidden);
    AddVariable("m_MeshName", &m_MeshName, cHidden);
    AddVariable("t_color", &t_color);
    AddVariable("t_ao", &t_ao);
    AddVariable("t_metal", &t_metal);
    AddVariable("t_rough", &t_rough);
}

Component* GraphicsComponent::GetClass()
{
    return new GraphicsComponent();
}

Component* GraphicsComponent::Clone()
{
    return new GraphicsComponent(*this);
}

void GraphicsComponent::AddToImGUIPlusPlus()
{
    PickFromList("Mesh ID", meshFilter, graphics::GetInstance().primitiveNames, m_meshID, m_MeshName);
    PickTextureSlots(Slots(), slotFilters);
}

void GraphicsComponent::Init()
{
    // Runs after the saved values are in place, since the names drive it. If a texture was saved
    // as number 2 and its name is now loaded at 9, the slot becomes 9.
    FindPrimitiveId(m_MeshName, m_meshID);
    FindTextureSlots(Slots());
}

GraphicsComponent::~GraphicsComponent() = default;

TextureSlots GraphicsComponent::Slots()
{
    // Both rows must keep the order Albedo, AO, Metal, Normal, Rough, Height, which the picker
    // labels follow. The pointers lead into this component, so the result must not outlive it.
    return { { &m_AlbedoName, &m_AOName, &m_METName, &m_NORMALName, &m_ROUGHName, &m_HEIGHTName },
             { &m_Albedo, &m_AO, &m_MET, &m_NORMAL, &m_ROUGH, &m_HEIGHT } };
}
