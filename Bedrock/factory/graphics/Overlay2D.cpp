/*
 * Draws the flat layer over the frame: sprites, masked sprites and text, and also the loading
 * sign. Render2D first steps the tweens, so that their new positions count in the same call, then
 * sorts the sprites, fills a SpriteDraw for each one to be drawn and passes it to DrawSprite, and
 * ends with the texts. Without a context or the "texture" program, tweens and sprite frames still
 * advance and only the sprite drawing is left out. Both drawing paths turn blending on and depth
 * writes off, and put both back before they return.
 */
#include "factory/graphics/Graphics.h"

#include "factory/graphics/components/SpriteComponent.h"
#include "factory/graphics/components/TextComponent.h"
#include "factory/graphics/components/TweenComponent.h"
#include "platform/GLContext.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

#include <GL/glew.h>

#include <algorithm>
#include <climits>
#include <cstdio>

using MathLib::ZMatrix4;
using MathLib::ZVector4;

namespace
{

// UI sprites: screen coordinates as they stand, z turned so that a greater z
// lies nearer.
const ZMatrix4 cScreenVP(ZVector4(1.0f, 0.0f, 0.0f, 0.0f), ZVector4(0.0f, 1.0f, 0.0f, 0.0f),
                         ZVector4(0.0f, 0.0f, -1.0f, 0.0f), ZVector4(0.0f, 0.0f, 0.0f, 1.0f));

// The Transform of a component's object; null without either.
Transform* PlacedBy(const Component* component)
{
    // Null is accepted, so the result of a failed dynamic_cast can be passed straight in.
    return component != nullptr && component->owner != nullptr ? component->owner->GetComponent<Transform>()
                                                               : nullptr;
}

void StepTween(TweenComponent& tween, Transform& transform)
{
    // The step gives x and y only; z stays, so a tween doesn't change the depth of its object.
    const MathLib::ZVector2 position = tween.Step();
    transform.m_position.x = position.x;
    transform.m_position.y = position.y;
}

// The scene's numbered sequence, then, in the editor, every tween. The
// running count is taken afresh from the tweens still there, so one
// destroyed mid-sequence cannot hold the next back.
void StepTweens(graphics& renderer)
{
    ComponentMap& store = GetFactory()->GetComponentMap();
    const ComponentMap::iterator group = store.find("TweenComponent");
    if (group == store.end())
    {
        // With no tweens at all the number still rises by one per call, as it does for a number
        // that no tween uses. The INT_MAX test keeps the signed counter from overflowing.
        if (renderer.playTweens && renderer.tweenOrder < INT_MAX)
        {
            renderer.tweensRunning = 0;
            ++renderer.tweenOrder;
        }
        return;
    }
    // With two tweens of sequence 1 running and one finishing in this call, the count becomes 1.
    // When the other finishes it becomes 0, and the call after that starts sequence 2.
    if (renderer.playTweens && renderer.tweensRunning > 0)
    {
        int running = 0;
        for (const ComponentGroup::value_type& entry : group->second)
        {
            TweenComponent* const tween = dynamic_cast<TweenComponent*>(entry.second);
            Transform* const transform = PlacedBy(tween);
            // A transform that isn't null also proves that tween isn't null, because PlacedBy
            // returns null for a null component.
            if (transform != nullptr && tween->Sequence == renderer.tweenOrder && !tween->done)
            {
                StepTween(*tween, *transform);
                running += tween->done ? 0 : 1;
            }
        }
        renderer.tweensRunning = running;
    }
    else if (renderer.playTweens && renderer.tweenOrder < INT_MAX)
    {
        // Tweens are only started and counted here; the sequence branch first steps them in the
        // next call. A number without tweens leaves the count at 0, so a gap in the numbering
        // costs one call per missing number.
        ++renderer.tweenOrder;
        for (const ComponentGroup::value_type& entry : group->second)
        {
            TweenComponent* const tween = dynamic_cast<TweenComponent*>(entry.second);
            if (PlacedBy(tween) != nullptr && tween->Sequence == renderer.tweenOrder)
            {
                tween->isTweening = true;
                ++renderer.tweensRunning;
            }
        }
    }
    // Neither the sequence number nor the done flag is asked here, so finished tweens are stepped
    // too.
    if (renderer.stepAllTweens)
    {
        for (const ComponentGroup::value_type& entry : group->second)
        {
            TweenComponent* const tween = dynamic_cast<TweenComponent*>(entry.second);
            Transform* const transform = PlacedBy(tween);
            if (transform != nullptr)
            {
                StepTween(*tween, *transform);
            }
        }
    }
}

// One atlas cell of sliceX by sliceY, offset by the frame's cell.
ZMatrix4 CellMatrix(const SpriteComponent& sprite, const MathLib::ZVector2& offset)
{
    // A slice count of 0 or less is taken as 1, which avoids a division by zero and shows the full
    // width. With 4 columns and 2 rows the texture coordinates shrink to 0.25 and 0.5, and an
    // offset of 0.25 in x moves them to the second column.
    const float columns = static_cast<float>(std::max(sprite.sliceX, 1));
    const float rows = static_cast<float>(std::max(sprite.sliceY, 1));
    return ZMatrix4(ZVector4(1.0f / columns, 0.0f, 0.0f, 0.0f), ZVector4(0.0f, 1.0f / rows, 0.0f, 0.0f),
                    ZVector4(0.0f, 0.0f, 0.0f, 0.0f), ZVector4(offset.x, offset.y, 0.0f, 0.0f));
}

// Scaled by MaskScale, then moved to MaskPosition.
ZMatrix4 MaskMatrix(const SpriteComponent& sprite)
{
    const MathLib::ZVector3& s = sprite.MaskScale;
    const MathLib::ZVector3& p = sprite.MaskPosition;
    return ZMatrix4(ZVector4(s.x, 0.0f, 0.0f, 0.0f), ZVector4(0.0f, s.y, 0.0f, 0.0f), ZVector4(0.0f, 0.0f, s.z, 0.0f),
                    ZVector4(p.x, p.y, p.z, 1.0f));
}

// What one sprite draws with, worked out before its parts are drawn.
class SpriteDraw
{
public:
    // Places the sprite; for a masked one it serves the draw into the mask target, and MaskMatrix
    // places the result.
    ZMatrix4            model;
    ZMatrix4            cells;
    uint32_t            texture = 0;
};

void DrawPart(const PrimitiveMesh& part)
{
    // With an element buffer in use, the null pointer means offset 0 in it. That buffer belongs to
    // the vertex array, so the part's own array must be bound before this call.
    glDrawElements(GL_TRIANGLES, part.indexCount, GL_UNSIGNED_INT, nullptr);
}

void DrawSprite(graphics& renderer, const Shader& program, const SpriteComponent& sprite, const SpriteDraw& draw,
                const ZMatrix4& projection, const ZMatrix4& view)
{
    // UI sprites ignore the camera altogether: they get the fixed screen matrix and an identity
    // view.
    program.SetMat4("uVP", sprite.isUI ? cScreenVP : projection);
    program.SetMat4("vMat", sprite.isUI ? ZMatrix4::cIdentity : view);
    program.SetVec4("flatColor", sprite.color.x, sprite.color.y, sprite.color.z, sprite.color.w);
    program.SetMat4("model", draw.model);
    program.SetMat4("uvMat", draw.cells);
    // The casts come before the division, as whole numbers would give 0 for a wide window. A
    // window of 1920 by 1080 gives 0.5625.
    program.SetFloat("aspRatio", sprite.fullScreen ? 1.0f
                                                   : static_cast<float>(renderer.height) /
                                                         static_cast<float>(renderer.width));
    // Every sprite is drawn with the meshes stored under 2, whatever its texture.
    for (const PrimitiveMesh& part : renderer.primitiveMeshes[2])
    {
        glBindVertexArray(part.vao);
        program.SetMat4("uvMat", draw.cells);
        glEnable(GL_BLEND);
        if (sprite.HasMask)
        {
            // The sprite alone into the mask target, then the mask's plane
            // showing it where the mask texture is opaque.
            glBindFramebuffer(GL_FRAMEBUFFER, renderer.maskFBO);
            // Cleared to zero alpha for each part, so nothing of an earlier sprite remains around
            // this one.
            glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            program.SetInt("HasMask", 0);
            program.SetMat4("model", draw.model);
            program.SetTexture("myTextureSampler", draw.texture);
            DrawPart(part);
            Shader::ResetTextureUnits();
            // Sampling a texture that is still the draw target is undefined in GL, so the window's
            // framebuffer is bound before the second draw.
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            program.SetInt("HasMask", 1);
            program.SetMat4("model", MaskMatrix(sprite));
            program.SetTexture("maskTexture", renderer.maskTex);
            program.SetTexture("myTextureSampler", renderer.TextureOf(sprite.maskTextureIndex));
        }
        else
        {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            program.SetInt("HasMask", 0);
            program.SetMat4("model", draw.model);
            program.SetTexture("myTextureSampler", draw.texture);
        }
        // For a masked sprite this is the second draw, which brings the masked picture to the
        // window.
        DrawPart(part);
        Shader::ResetTextureUnits();
    }
}

void RenderTexts(TextManager& text)
{
    const ComponentGroup* const group = text.TextComponents();
    if (!text.getEnabled() || group == nullptr)
    {
        return;
    }
    for (const ComponentGroup::value_type& entry : *group)
    {
        TextComponent* const component = dynamic_cast<TextComponent*>(entry.second);
        if (PlacedBy(component) != nullptr && component->text_enabled)
        {
            // The clamped color is written into the component itself, so it stays clamped
            // afterwards.
            ClampTextColor(component->m_data.color);
            text.RenderText(component->m_data);
        }
    }
}

} // namespace

void graphics::PresentLoadingOverlay()
{
    // The record and the counters change even when nothing can be drawn; only the buffer swap
    // depends on a finished drawing.
    frameRecord.loadingOverlay = true;
    ++presentCount;
    presentHeld = true;
    if (DrawLoadingOverlay())
    {
        platform::SwapBuffers(deviceContexts.front());
    }
}

bool graphics::DrawLoadingOverlay()
{
    // Looked up with find, because operator[] would add an empty program under that name.
    const std::map<std::string, Shader>::const_iterator found = programs.find("texture");
    if (!HasContext() || found == programs.end())
    {
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glClearColor(clearColor.x, clearColor.y, clearColor.z, clearColor.w);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // This sprite has no owner and so no Transform, which is why its model matrix is the identity.
    SpriteComponent sign;
    sign.textureName = "Loading";
    sign.fullScreen = true;
    SpriteDraw draw;
    draw.model = ZMatrix4::cIdentity;
    draw.cells = CellMatrix(sign, MathLib::ZVector2(0.0f, 0.0f));
    draw.texture = TextureOf(sign.TextureIndex(sign.AnimFrames()));
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    found->second.Use();
    DrawSprite(*this, found->second, sign, draw, projection, view);
    Shader::ResetTextureUnits();
    // glClear obeys the depth mask, so leaving it off would stop the next clear of the depth
    // buffer.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    return true;
}

void graphics::SetTextCompMap(std::map<int, Component*>* map)
{
    // Only the pointer is handed on, so the map has to outlive its use by textManager.
    textManager.textComponents = map;
}

void graphics::Render2D(const std::vector<SpriteComponent*>& sprites, float dt, ZMatrix4 frameProjection,
                        ZMatrix4 frameView)
{
    StepTweens(*this);
    const std::map<std::string, Shader>::const_iterator found = programs.find("texture");
    // A null program stands for updating without drawing in the rest of this method.
    const Shader* const program = HasContext() && found != programs.end() ? &found->second : nullptr;
    if (program != nullptr)
    {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        program->Use();
        // An incomplete framebuffer is only reported; drawing goes on.
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE)
        {
            std::printf("FB error, status: 0x%x\n", status);
        }
    }

    // Nulls have to go before the sort, since its comparison reads sortOrder through the pointers.
    std::vector<SpriteComponent*> ordered;
    ordered.reserve(sprites.size());
    std::copy_if(sprites.begin(), sprites.end(), std::back_inserter(ordered),
                 [](const SpriteComponent* sprite) { return sprite != nullptr; });
    // Sprites write no depth, so the later one covers the earlier: of 5 and 1, the 5 is drawn
    // first and the 1 lies on top. The sort isn't stable, so sprites of equal order may come in
    // either order.
    std::sort(ordered.begin(), ordered.end(),
              [](const SpriteComponent* a, const SpriteComponent* b) { return a->sortOrder > b->sortOrder; });

    GameObject* camera = nullptr;
    // Remembers that the search was made, so a scene without the camera isn't searched again for
    // each billboarded sprite.
    bool cameraSought = false;
    for (SpriteComponent* const sprite : ordered)
    {
        Transform* const transform = PlacedBy(sprite);
        if (transform == nullptr)
        {
            continue;
        }
        const std::vector<int>* const frames = sprite->AnimFrames();
        SpriteDraw draw;
        // Stepped before the test for drawing below, so hidden sprites keep their animation
        // running.
        draw.cells = CellMatrix(*sprite, sprite->StepFrame(dt, frames));
        draw.texture = TextureOf(sprite->TextureIndex(frames));
        if (sprite->billboarded)
        {
            if (!cameraSought)
            {
                camera = GetFactory()->FindGameObject("MainCamera");
                cameraSought = true;
            }
            if (camera != nullptr)
            {
                // Has to come before ApplyTRS, whose matrix the sprite is drawn with.
                transform->LookAt(camera, true, MathLib::ZVector3(0.0f, 1.0f, 0.0f));
            }
        }
        // A sprite tinted fully transparent leaves the window as it was (the
        // window clamps the blend factors), and the HUD keeps several such
        // screen-sized ones waiting for their moment.
        if (program == nullptr || (sprite->owner->isActive == 0 && !sprite->billboarded) || sprite->color.w <= 0.0f)
        {
            // An inactive object is still drawn when its sprite is billboarded.
            continue;
        }
        draw.model = transform->ApplyTRS();
        DrawSprite(*this, *program, *sprite, draw, frameProjection, frameView);
    }
    Shader::ResetTextureUnits();

    // Drawn after the sprites, so text lies over them, and while blending is still on.
    RenderTexts(textManager);
    if (program != nullptr)
    {
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
}
