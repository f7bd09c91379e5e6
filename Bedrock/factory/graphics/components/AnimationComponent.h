#pragma once

#include "runtime/Component.h"
#include "runtime/ZTime.h"

#include <map>
#include <string>
#include <vector>

// Named frame ranges of a skinned model and the one that plays. Entry i of the
// five lists describes animation i; animationIndex maps each name to its
// newest position. Lists read from a file may differ in length: a position is
// used only where all five have it, otherwise the frame holds.
class AnimationComponent : public Component
{
public:
    // One animation, "default": frames 0 to 30 at 24 per second, looping.
    AnimationComponent();
    AnimationComponent(const AnimationComponent& other) = default;

    Component*                      GetClass() override;
    Component*                      Clone() override;
    void                            AddToImGUIPlusPlus() override;
    // The model by m_SceneName (the saved id stays when no model has it),
    // then every listed name indexed at its position, the last one winning.
    void                            Init() override;
                                    ~AnimationComponent() override;

    // A name that exists already gets a second entry, which the index takes.
    void                            CreateAnimation(const std::string& name, float start, float end, int loop,
                                                    int fps);
    // Erases the newest entry of name; a same-named older one takes the name.
    void                            DeleteAnimation(const std::string& name);
    // The name-based operations return false, and change nothing, for a name
    // the index does not hold or a position the lists lack.
    bool                            SetCurrentAnimation(const std::string& name);
    bool                            SetFps(const std::string& name, float fps);
    bool                            SetStart(const std::string& name, float start);
    bool                            SetEnd(const std::string& name, float end);
    bool                            SetLoop(const std::string& name, bool loop);
    bool                            GetID(const std::string& name, unsigned& id) const;
    // Rewinds to the current animation's start frame; the state stays.
    void                            ResetAnim();
    // Resumes from the frame reached: the clock counts only time from now.
    void                            Play();
    void                            Pause();
    // Pauses and rewinds to the current animation's start frame.
    void                            Stop();
    // Stays true once a non-looping animation has reached its end.
    bool                            Playing() const;
    // The frame to show now, advancing the clock while playing: at most once
    // per frame, since stepped stays set until the renderer clears it (and
    // while it is set this reads no clock and gives frameIndex).
    float                           Step();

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
    // The position of currentAnimation, a name the index lacks entered as 0;
    // false when one of the lists lacks it.
    bool                            CurrentPosition(unsigned& position);
    // The position of name when the index holds it and all five lists have it.
    bool                            NamedPosition(const std::string& name, unsigned& position) const;
    bool                            HasPosition(unsigned position) const;
    // frameIndex at the start of the current animation, when there is one.
    void                            Rewind();
    void                            DrawRanges();
};
