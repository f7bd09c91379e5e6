#include "factory/graphics/components/AnimationComponent.h"

// The component draws its own panel, so the generic one shows none of it.
AnimationComponent::AnimationComponent()
{
    AddVariable("m_names", &m_names, cHidden);
    AddVariable("m_fps", &m_fps, cHidden);
    AddVariable("m_loops", &m_loops, cHidden);
    AddVariable("m_starts", &m_starts, cHidden);
    AddVariable("m_ends", &m_ends, cHidden);
    AddVariable("m_SceneID", &m_SceneID, cHidden);
    AddVariable("m_SceneName", &m_SceneName, cHidden);
    CreateAnimation("default", 0.0f, 30.0f, 1, 24);
}

Component* AnimationComponent::GetClass()
{
    return new AnimationComponent();
}

Component* AnimationComponent::Clone()
{
    return new AnimationComponent(*this);
}

void AnimationComponent::AddToImGUIPlusPlus()
{
}

AnimationComponent::~AnimationComponent() = default;

void AnimationComponent::CreateAnimation(const std::string& name, float start, float end, int loop, int fps)
{
    animationIndex[name] = static_cast<unsigned>(m_names.size());
    m_fps.push_back(fps);
    m_names.push_back(name);
    m_loops.push_back(loop);
    m_starts.push_back(start);
    m_ends.push_back(end);
}

bool AnimationComponent::SetCurrentAnimation(const std::string& name)
{
    if (animationIndex.count(name) == 0)
    {
        return false;
    }
    currentAnimation = name;
    return true;
}

void AnimationComponent::Play()
{
    playing = true;
    animationClock.ResetLastTime();
}

void AnimationComponent::Pause()
{
    playing = false;
}

void AnimationComponent::Stop()
{
    playing = false;
    elapsedTime = 0.0f;
    const unsigned position = CurrentPosition();
    frameIndex = position < m_starts.size() ? static_cast<int>(m_starts[position]) : 0;
}

bool AnimationComponent::Playing() const
{
    return playing;
}

unsigned AnimationComponent::CurrentPosition()
{
    // Entered with 0 when missing, as the frame step does.
    return animationIndex[currentAnimation];
}
