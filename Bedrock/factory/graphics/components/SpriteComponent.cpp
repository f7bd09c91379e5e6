/*
 * Holds a sprite's settings and steps its animation, which runs either over the cells of an atlas
 * or over the frames of an animation folder. AnimFrames tells the two apart by returning a list or
 * null, and that result is what StepFrame and TextureIndex take as their argument. Both work on
 * currentFrame: StepFrame moves it, TextureIndex turns it into a texture for a folder.
 */
#include "factory/graphics/components/SpriteComponent.h"

#include "factory/graphics/Graphics.h"
#include "factory/graphics/components/ComponentLookups.h"
#include "factory/graphics/components/ComponentPickers.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

#include <imgui.h>

#include <algorithm>

SpriteComponent::SpriteComponent()
{
    AddVariable("textureName", &textureName);
    AddVariable("sliceX", &sliceX);
    AddVariable("sliceY", &sliceY);
    AddVariable("currentFrame", &currentFrame);
    AddVariable("startFrame", &startFrame);
    AddVariable("endFrame", &endFrame);
    AddVariable("isPlaying", &isPlaying);
    AddVariable("playOnce", &playOnce);
    AddVariable("bounceBack", &bounceBack);
    AddVariable("speed", &speed);
    AddVariable("X", &X);
    AddVariable("Y", &Y);
    AddVariable("color", &color);
    AddVariable("isUI", &isUI);
    AddVariable("billboarded", &billboarded);
    AddVariable("sortOrder", &sortOrder);
    AddVariable("fullScreen", &fullScreen);
    AddVariable("HasMask", &HasMask);
    // Chosen through the component's own panel.
    AddVariable("MaskTexture", &MaskTexture, cHidden);
    AddVariable("MaskPosition", &MaskPosition);
    AddVariable("MaskScale", &MaskScale);
}

Component* SpriteComponent::GetClass()
{
    return new SpriteComponent();
}

Component* SpriteComponent::Clone()
{
    return new SpriteComponent(*this);
}

void SpriteComponent::AddToImGUIPlusPlus()
{
    static ImGuiTextFilter filter;
    filter.Draw("Filter (inc,-exc)");
    const std::map<int, std::string>& names = graphics::GetInstance().textureNames;
    // One text row for each loaded texture plus the frame padding above and below, so the list
    // needs no scrolling of its own.
    const ImVec2 size(0.0f, ImGui::GetTextLineHeightWithSpacing() * static_cast<float>(names.size()) +
                                ImGui::GetStyle().FramePadding.y * 2.0f);
    // ImGui wants EndListBox only after a BeginListBox that returned true, hence the early return.
    if (!ImGui::BeginListBox("Mask Name", size))
    {
        return;
    }
    for (const std::map<int, std::string>::value_type& texture : names)
    {
        if (PassesFilter(filter, texture.second) && PickRow(texture.first, texture.second, false))
        {
            // Index and name are set together, because Init later looks the index up again from
            // the name.
            maskTextureIndex = texture.first;
            MaskTexture = texture.second;
        }
    }
    ImGui::EndListBox();
}

void SpriteComponent::Init()
{
    const graphics& renderer = graphics::GetInstance();
    Transform* const transform = owner != nullptr ? owner->GetComponent<Transform>() : nullptr;
    if (transform != nullptr)
    {
        const MathLib::ZVector3& p = transform->m_position;
        // Maps -1..1 to 0..width: with a width of 1920, x = 0.5 gives 1.5 * 0.5 * 1920 = 1440.
        // Without a Transform the saved X and Y stay.
        X = static_cast<int>((p.x + 1.0f) * 0.5f * static_cast<float>(renderer.width));
        Y = static_cast<int>((p.y + 1.0f) * 0.5f * static_cast<float>(renderer.height));
    }
    initialised = true;
    FindTexture(MaskTexture, maskTextureIndex);
    // The drawn texture is looked up at every draw; a missing one is said here.
    int drawn = 0;
    if (AnimFrames() == nullptr)
    {
        FindTexture(textureName, drawn);
    }
}

const std::vector<int>* SpriteComponent::AnimFrames() const
{
    return graphics::GetInstance().FindAnimFrames(textureName);
}

int SpriteComponent::TextureIndex(const std::vector<int>* frames) const
{
    if (frames != nullptr)
    {
        if (frames->empty())
        {
            return -1;
        }
        const int last = static_cast<int>(frames->size()) - 1;
        return (*frames)[static_cast<size_t>(std::clamp(currentFrame, 0, last))];
    }
    // Stays 0 when no loaded texture has the name.
    int index = 0;
    graphics::GetInstance().FindLastTextureIndex(textureName, index);
    return index;
}

MathLib::ZVector2 SpriteComponent::StepFrame(float dt, const std::vector<int>* frames)
{
    if (!isPlaying)
    {
        return MathLib::ZVector2(0.0f, 0.0f);
    }
    // A slice count below 1 would divide by zero.
    const int columns = std::max(sliceX, 1);
    const int rows = std::max(sliceY, 1);
    // Cells are counted row by row: with 4 columns and 2 rows, frame 5 is column 1 of row 1, so
    // the offset is (0.25, 0.5). It is taken before the frame moves, so a new frame shows from the
    // next call on.
    const MathLib::ZVector2 offset(static_cast<float>(currentFrame % columns) / static_cast<float>(columns),
                                   static_cast<float>(currentFrame / columns) / static_cast<float>(rows));
    // With dt 0.25 and speed 2 the timer reaches 0.5, 1.0 and 1.5 in three calls, and the fourth
    // moves the frame and resets it.
    if (frameTimer <= 1.0f)
    {
        frameTimer += dt * speed;
        return offset;
    }
    frameTimer = 0.0f;
    // Turning round takes a step of its own, so frames 0 to 2 run 0, 1, 2, 2, 1, 0, 0, 1. With
    // playOnce the animation ends once it is back at startFrame.
    if (bounceBack && reversing)
    {
        if (currentFrame > startFrame)
        {
            --currentFrame;
        }
        else
        {
            reversing = false;
            isPlaying = isPlaying && !playOnce;
        }
    }
    else if (bounceBack)
    {
        if (currentFrame < endFrame)
        {
            ++currentFrame;
        }
        else
        {
            reversing = true;
        }
    }
    else if (currentFrame < endFrame)
    {
        ++currentFrame;
    }
    else if (playOnce)
    {
        isPlaying = false;
    }
    else
    {
        currentFrame = startFrame;
    }
    if (frames != nullptr)
    {
        // Keeps the range inside the folder's list: with 8 frames an endFrame of 20 becomes 7.
        // This comes after the step, so TextureIndex still has to clamp currentFrame itself.
        endFrame = std::min(endFrame, static_cast<int>(frames->size()) - 1);
        startFrame = std::max(startFrame, 0);
    }
    return offset;
}

SpriteComponent::~SpriteComponent() = default;
