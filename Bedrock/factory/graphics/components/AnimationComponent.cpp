/*
 * Keeps named animation ranges and works out which frame is showing. The ranges live in five
 * parallel lists, with one position standing for one animation in all of them, and animationIndex
 * maps a name to that position. Any change to the lists has to keep the map in step, as
 * CreateAnimation and DeleteAnimation do, and Init refills it from the names. Step turns clock
 * time into a frame of the current range, while the panel edits the same lists directly.
 */
#include "factory/graphics/components/AnimationComponent.h"

#include "factory/graphics/Graphics.h"
#include "factory/graphics/components/ComponentLookups.h"
#include "factory/graphics/components/ComponentPickers.h"
#include "runtime/FactoryInterface.h"

#include <imgui.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{

constexpr size_t cNameSize = 128;
constexpr float  cRangeWidthShare = 0.6f;

// Shared by every animation panel.
char             animationName[cNameSize];

// Frame numbers from a file can be anything: out of range they are clamped,
// NaN is 0, rather than cast undefined.
int ToFrame(const float value)
{
    if (std::isnan(value))
    {
        return 0;
    }
    if (value <= static_cast<float>(INT_MIN))
    {
        return INT_MIN;
    }
    // INT_MAX becomes 2147483648 as a float, one more than an int holds, so the test must include
    // equality. The next smaller float, 2147483520, fits.
    if (value >= static_cast<float>(INT_MAX))
    {
        return INT_MAX;
    }
    return static_cast<int>(value);
}

template<typename T>
void EraseAt(std::vector<T>& list, const unsigned position)
{
    // The lists can differ in length, so a position found in the names may be past the end of
    // another list.
    if (position < list.size())
    {
        list.erase(list.begin() + position);
    }
}

// Only where NamedPosition found the position.
template<typename T>
bool Store(std::vector<T>& list, const unsigned position, const T value)
{
    list[position] = value;
    return true;
}

void PushUndo()
{
    GetFactory()->PushUndoState(1);
}

} // namespace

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
    // Every new component has this range at position 0: 30 frames at 24 a second, looping every
    // 1.25 seconds.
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

void AnimationComponent::Init()
{
    FindSceneId(m_SceneName, m_SceneID);
    // A later entry of the same name overwrites an earlier one, so the newest wins, as in
    // CreateAnimation. The map is not emptied first, so a key the names no longer hold keeps its
    // old position.
    for (size_t position = 0; position < m_names.size(); ++position)
    {
        animationIndex[m_names[position]] = static_cast<unsigned>(position);
    }
}

AnimationComponent::~AnimationComponent() = default;

void AnimationComponent::CreateAnimation(const std::string& name, float start, float end, int loop, int fps)
{
    // The position is taken before the lists grow, so it is that of the new entry. A repeated name
    // moves to the new entry, and the older one stays in the lists without a key.
    animationIndex[name] = static_cast<unsigned>(m_names.size());
    m_fps.push_back(fps);
    m_names.push_back(name);
    m_loops.push_back(loop);
    m_starts.push_back(start);
    m_ends.push_back(end);
}

void AnimationComponent::DeleteAnimation(const std::string& name)
{
    // The search runs from the back because the map points to the newest entry of a name. In {a,
    // b, a} the last a is found at once, and 3 - 0 - 1 gives position 2.
    const std::vector<std::string>::reverse_iterator newest = std::find(m_names.rbegin(), m_names.rend(), name);
    if (newest == m_names.rend())
    {
        return;
    }
    const unsigned position = static_cast<unsigned>(m_names.rend() - newest - 1);
    EraseAt(m_names, position);
    EraseAt(m_fps, position);
    EraseAt(m_loops, position);
    EraseAt(m_starts, position);
    EraseAt(m_ends, position);
    // Entries behind the erased one have moved down by one. The deleted name's own key equals
    // position, so it is left alone here and settled below.
    for (std::map<std::string, unsigned>::value_type& entry : animationIndex)
    {
        if (entry.second > position)
        {
            --entry.second;
        }
    }
    // An older entry of the same name is still listed: the name stays its.
    const std::vector<std::string>::reverse_iterator older = std::find(m_names.rbegin(), m_names.rend(), name);
    if (older != m_names.rend())
    {
        animationIndex[name] = static_cast<unsigned>(m_names.rend() - older - 1);
    }
    else
    {
        animationIndex.erase(name);
    }
}

bool AnimationComponent::SetCurrentAnimation(const std::string& name)
{
    if (animationIndex.count(name) == 0)
    {
        return false;
    }
    // The elapsed time and the frame are kept; call ResetAnim to begin the new range at its start.
    currentAnimation = name;
    return true;
}

bool AnimationComponent::SetFps(const std::string& name, float fps)
{
    unsigned position = 0;
    // The fraction is dropped: 23.9 is stored as 23.
    return NamedPosition(name, position) && Store(m_fps, position, ToFrame(fps));
}

bool AnimationComponent::SetStart(const std::string& name, float start)
{
    unsigned position = 0;
    return NamedPosition(name, position) && Store(m_starts, position, start);
}

bool AnimationComponent::SetEnd(const std::string& name, float end)
{
    unsigned position = 0;
    return NamedPosition(name, position) && Store(m_ends, position, end);
}

bool AnimationComponent::SetLoop(const std::string& name, bool loop)
{
    unsigned position = 0;
    return NamedPosition(name, position) && Store(m_loops, position, loop ? 1 : 0);
}

bool AnimationComponent::GetID(const std::string& name, unsigned& id) const
{
    const std::map<std::string, unsigned>::const_iterator entry = animationIndex.find(name);
    if (entry == animationIndex.end())
    {
        return false;
    }
    id = entry->second;
    return true;
}

void AnimationComponent::ResetAnim()
{
    // Whether it plays is left as it was, unlike in Stop.
    elapsedTime = 0.0f;
    Rewind();
}

void AnimationComponent::Play()
{
    playing = true;
    // The clock starts afresh so that the time spent paused is not added by the next Step. The
    // elapsed time stays, so play resumes where it was paused.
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
    Rewind();
}

bool AnimationComponent::Playing() const
{
    return playing;
}

// At 24 frames a second and 1.5 seconds, 36 frames have played. A looping range from 0 to 30 then
// gives 36 mod 30 = 6, and one from 30 to 0 runs backwards to 24. The call that advances returns
// the exact frame, while calls made with stepped set return the rounded one.
float AnimationComponent::Step()
{
    // stepped keeps several calls in one frame from advancing the clock twice. It is not cleared
    // here, so whoever begins a new frame has to do that.
    if (stepped || !playing)
    {
        return static_cast<float>(frameIndex);
    }
    animationClock.CalculateDeltaTime();
    elapsedTime += animationClock.deltaTime;
    unsigned position = 0;
    if (!CurrentPosition(position))
    {
        return static_cast<float>(frameIndex);
    }
    const float played = static_cast<float>(m_fps[position]) * elapsedTime;
    const float start = m_starts[position];
    const float end = m_ends[position];
    const float span = std::fabs(end - start);
    // A range that has played out keeps its last frame and leaves stepped
    // clear.
    if (m_loops[position] == 0 && played >= span)
    {
        return static_cast<float>(frameIndex);
    }
    stepped = true;
    // fmod by 0 gives NaN, so an empty range is held at its start frame instead.
    const float rest = span == 0.0f ? 0.0f : std::fmod(played, span);
    const float frame = end >= start ? start + rest : start - rest;
    frameIndex = ToFrame(std::round(frame));
    return frame;
}

bool AnimationComponent::CurrentPosition(unsigned& position)
{
    // operator[] adds a name the map lacks at position 0, so an unknown current animation falls
    // back to the first one. This is why the method cannot be const.
    position = animationIndex[currentAnimation];
    return HasPosition(position);
}

bool AnimationComponent::NamedPosition(const std::string& name, unsigned& position) const
{
    return GetID(name, position) && HasPosition(position);
}

bool AnimationComponent::HasPosition(const unsigned position) const
{
    // All five lists are tested, so callers can index any of them after a true result.
    return position < m_names.size() && position < m_fps.size() && position < m_loops.size() &&
           position < m_starts.size() && position < m_ends.size();
}

void AnimationComponent::Rewind()
{
    // If the lists do not reach that position, the frame stays as it is.
    unsigned position = 0;
    if (CurrentPosition(position))
    {
        frameIndex = ToFrame(m_starts[position]);
    }
}

void AnimationComponent::AddToImGUIPlusPlus()
{
    if (!m_names.empty())
    {
        // Before a choice, the animation that plays: a name the index lacks
        // plays animation 0.
        const bool known = animationIndex.count(currentAnimation) != 0;
        const std::string& shown = known ? currentAnimation : m_names.front();
        if (ImGui::BeginCombo("Current Animation", shown.c_str()))
        {
            for (size_t position = 0; position < m_names.size(); ++position)
            {
                // ImGui builds an item's identity from its label, and names may repeat. The
                // position keeps equal names apart.
                ImGui::PushID(static_cast<int>(position));
                if (ImGui::Selectable(m_names[position].c_str(), known && m_names[position] == currentAnimation))
                {
                    currentAnimation = m_names[position];
                }
                ImGui::PopID();
            }
            ImGui::EndCombo();
        }
    }
    PickFromCombo("SceneName", graphics::GetInstance().sceneNames, m_SceneID, m_SceneName);

    ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(1.0f, 0.0f, 1.0f, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImVec4(0.6f, 0.0f, 0.6f, 1.0f));
    ImGui::InputText("Animation Name ", animationName, cNameSize);
    if (ImGui::Button("Create Animation"))
    {
        // The new range runs from 0 to 0, so it stays on frame 0 until its end is edited below.
        CreateAnimation(animationName, 0.0f, 0.0f, 1, 24);
    }
    // Must match the two colours pushed above, or the tint would spread to the widgets that
    // follow.
    ImGui::PopStyleColor(2);

    if (ImGui::Button("Stop Animation"))
    {
        Stop();
    }
    if (ImGui::Button("Play Animation"))
    {
        Play();
    }
    if (ImGui::Button("Pause Animation"))
    {
        Pause();
    }

    ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.0f, 1.0f, 0.0f, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImVec4(0.0f, 0.6f, 0.0f, 1.0f));
    if (ImGui::Button("Delete Animation"))
    {
        // Takes the name from the same box as Create; a name not in the list changes nothing.
        DeleteAnimation(animationName);
    }
    ImGui::PopStyleColor(2);

    DrawRanges();
}

// Group i's labels carry the indices of every group up to it: FPS0, FPS01,
// FPS012, ...
void AnimationComponent::DrawRanges()
{
    ImGui::Text("All animation:");
    ImGui::Indent();
    std::string fpsLabel = "FPS";
    std::string loopLabel = "LOOP";
    std::string startLabel = "START";
    std::string endLabel = "END";
    // The labels grow before the length test, so a skipped group does not change the labels of
    // those after it. Each is longer than the last, which keeps the widgets' identities apart.
    for (size_t position = 0; position < m_names.size(); ++position)
    {
        const std::string index = std::to_string(position);
        fpsLabel += index;
        loopLabel += index;
        startLabel += index;
        endLabel += index;
        ImGui::Text("%s", m_names[position].c_str());
        if (!HasPosition(static_cast<unsigned>(position)))
        {
            continue;
        }
        ImGui::Indent();
        ImGui::PushItemWidth(ImGui::GetWindowWidth() * cRangeWidthShare);
        // Equal limits of 0 and 0 mean no limit to ImGui, so negative values can be entered.
        bool changed = ImGui::DragInt(fpsLabel.c_str(), &m_fps[position], 1.0f, 0, 0, "%d");
        // The widget stands to the left of || because it must be drawn in any case; with changed
        // first, an edit above would skip it for that frame.
        changed = ImGui::DragInt(loopLabel.c_str(), &m_loops[position], 1.0f, 0, 0, "%d") || changed;
        changed = ImGui::DragFloat(startLabel.c_str(), &m_starts[position], 1.0f, 0.0f, 0.0f, "%.3f") || changed;
        changed = ImGui::DragFloat(endLabel.c_str(), &m_ends[position], 1.0f, 0.0f, 0.0f, "%.3f") || changed;
        ImGui::PopItemWidth();
        ImGui::Unindent();
        if (changed)
        {
            // Called once per group after the edited values are in the lists, however many of the
            // four changed.
            PushUndo();
        }
    }
    ImGui::Unindent();
}
