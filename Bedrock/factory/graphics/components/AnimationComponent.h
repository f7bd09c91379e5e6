#pragma once

#include "runtime/Component.h"
#include "runtime/ZTime.h"

#include <map>
#include <string>
#include <vector>

// Named frame ranges of a skinned model and the one that plays. Entry i of the
// five lists describes animation i; animationIndex maps each name to its
// newest position.
class AnimationComponent : public Component
{
public:
    // One animation, "default": frames 0 to 30 at 24 per second, looping.
    AnimationComponent();
    AnimationComponent(const AnimationComponent& other) = default;

    Component*                      GetClass() override;
    Component*                      Clone() override;
    void                            AddToImGUIPlusPlus() override;
                                    ~AnimationComponent() override;

    // A name that exists already gets a second entry, which the index takes.
    void                            CreateAnimation(const std::string& name, float start, float end, int loop,
                                                    int fps);
    // False, and nothing changed, for a name the index does not hold.
    bool                            SetCurrentAnimation(const std::string& name);
    // Resumes from the frame reached: the clock counts only time from now.
    void                            Play();
    void                            Pause();
    // Pauses and rewinds to the current animation's start frame.
    void                            Stop();
    bool                            Playing() const;

    std::string                     currentAnimation;
    // The model's id among the renderer's models.
    int                             m_SceneID = 4;
    std::string                     m_SceneName;
    // Advanced in the current frame.
    bool                            stepped = false;
    int                             frameIndex = 0;
    ZTime                           animationClock;
    bool                            playing = true;
    float                           elapsedTime = 0.0f;
    std::vector<int>                m_fps;
    std::vector<std::string>        m_names;
    std::vector<int>                m_loops;
    std::vector<float>              m_starts;
    std::vector<float>              m_ends;
    std::map<std::string, unsigned> animationIndex;

private:
    // The position of currentAnimation; a name the index lacks means 0.
    unsigned                        CurrentPosition();
};
