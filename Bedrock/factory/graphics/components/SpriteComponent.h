#pragma once

#include "runtime/Component.h"

#include "math/Vector2.h"
#include "math/Vector3.h"
#include "math/Vector4.h"

#include <string>
#include <vector>

// A textured, optionally animated and masked plane, drawn and animated by the
// 2D pass. Behaviours write its fields directly.
class SpriteComponent : public Component
{
public:
    SpriteComponent();
    // Copies the animation state too.
    SpriteComponent(const SpriteComponent& other) = default;

    Component*        GetClass() override;
    Component*        Clone() override;
    // The mask picker: a filter shared by every sprite panel over the loaded
    // textures.
    void              AddToImGUIPlusPlus() override;
    // Screen position from the owner's Transform, and the mask's number
    // looked up again; an unknown mask name keeps the saved number.
    void              Init() override;
                      ~SpriteComponent() override;

    // One frame of the animation: the atlas cell's offset for this frame,
    // then the frame moved on once the timer has passed 1. frames is the
    // folder animation's list, or null for an atlas.
    MathLib::ZVector2 StepFrame(float dt, const std::vector<int>* frames);
    // The texture index shown: a frame of the folder animation, clamped into
    // its list (-1 for an empty one), else the last loaded texture of the
    // name, else 0.
    int               TextureIndex(const std::vector<int>* frames) const;
    // The animation folder named by textureName, or null.
    const std::vector<int>* AnimFrames() const;

    // A loaded texture, or a ".anim" folder of frames.
    std::string       textureName;
    // Columns and rows of the texture atlas.
    int               sliceX = 1;
    int               sliceY = 1;
    // Screen position in pixels.
    int               X = 0;
    int               Y = 0;
    int               currentFrame = 0;
    int               startFrame = 0;
    int               endFrame = 0;
    bool              isPlaying = true;
    bool              bounceBack = false;
    bool              playOnce = false;
    float             speed = 1.0f;
    float             frameTimer = 0.0f;
    bool              reversing = false;
    bool              initialised = false;
    bool              isUI = true;
    // Turned towards "MainCamera" every frame.
    bool              billboarded = false;
    bool              fullScreen = false;
    // 0 to 1 per channel.
    MathLib::ZVector4 color = MathLib::ZVector4(1.0f, 1.0f, 1.0f, 1.0f);
    // Greater values are drawn first.
    int               sortOrder = 0;
    bool              HasMask = false;
    std::string       MaskTexture;
    int               maskTextureIndex = 0;
    MathLib::ZVector3 MaskPosition;
    MathLib::ZVector3 MaskScale = MathLib::ZVector3(1.0f, 1.0f, 1.0f);
};
