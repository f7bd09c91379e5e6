#include "factory/graphics/components/MaterialComponent.h"

#include "factory/graphics/Graphics.h"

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
}

void MaterialComponent::Init()
{
    const graphics& renderer = graphics::GetInstance();
    renderer.FindTextureIndex(m_AlbedoName, m_Albedo);
    renderer.FindTextureIndex(m_AOName, m_AO);
    renderer.FindTextureIndex(m_METName, m_MET);
    renderer.FindTextureIndex(m_NORMALName, m_NORMAL);
    renderer.FindTextureIndex(m_ROUGHName, m_ROUGH);
    renderer.FindTextureIndex(m_HEIGHTName, m_HEIGHT);
}

MaterialComponent::~MaterialComponent() = default;
