/*
 * Exercises AudioSource against the sound system by reading its slots and by measuring the
 * loudness of rendered audio. PlacedObject gives a source an owner whose position is found through
 * the factory's component map, while a bare AudioSource covers the case without an owner. The
 * tests share one idea, slot 0: a default source uses it, so two sources replace each other's
 * sound there, and a source's buttons act on whatever the slot holds. Loudness checks render a
 * settling stretch before they measure, and button checks call RefreshState before they read
 * labels and flags.
 */
#include "SoundTestSupport.h"

#include "math/Vector3.h"
#include "platform/AudioSource.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"

#include <imgui.h>

#include <memory>

namespace
{

// Rendered first with the result thrown away, so a change of position or pause has taken effect
// before the MEASURE stretch is judged.
constexpr int SETTLE = 1024;
constexpr int MEASURE = 4800;

// Stands in for the owner's Transform: the source reads only its "m_position".
class PositionOnly : public Component
{
public:
    PositionOnly() { AddVariable("m_position", &m_position); }
    Component* GetClass() override { return new PositionOnly(); }
    Component* Clone() override { return new PositionOnly(*this); }
    void       AddToImGUIPlusPlus() override {}

    MathLib::ZVector3 m_position{0.0f, 0.0f, 0.0f};
};

// An object in no store, with a position filed in the live component store.
class PlacedObject
{
public:
    explicit PlacedObject(const int componentId)
        : id(componentId)
    {
        position.owner = &object;
        position.className = "Transform";
        // The map holds a raw pointer to a member of this object, so the destructor has to erase
        // the entry before position goes away. Each test picks its own id, which keeps entries
        // apart.
        GetFactory()->GetComponentMap()["Transform"][id] = &position;
        object.components["Transform"] = id;
        source.owner = &object;
    }

    ~PlacedObject()
    {
        GetFactory()->GetComponentMap()["Transform"].erase(id);
    }

    void MoveTo(const float x, const float y, const float z) { position.m_position = {x, y, z}; }

    GameObject   object;
    PositionOnly position;
    AudioSource  source;

private:
    const int id;
};

class AudioSourceTest : public SoundTest
{
protected:
    void TearDown() override
    {
        // Sounds replaced in slot 0 play on untracked; stop them with the rest.
        for (audio::Channel& channel : untracked)
        {
            // Runs before the base TearDown, through channel handles the test copied, because the
            // slots no longer refer to these sounds.
            channel.Stop();
        }
        SoundTest::TearDown();
    }

    std::vector<audio::Channel> untracked;
};

}

TEST_F(AudioSourceTest, ANewSourceHasItsDefaultsAndOneReflectedVariable)
{
    AudioSource source;
    EXPECT_EQ(source.pauseLabel, "Pause");
    EXPECT_EQ(source.muteLabel, "Mute");
    EXPECT_TRUE(source.audioName.empty());
    EXPECT_EQ(source.slot, 0);
    EXPECT_FLOAT_EQ(source.masterVolume, 100.0f);
    EXPECT_EQ(source.owner, nullptr);
    EXPECT_EQ(source.componentID, -1);
    // An assertion that ends the test on failure, since the next lines dereference begin() and
    // need an entry there.
    ASSERT_EQ(source.varMap.size(), 1u);
    EXPECT_EQ(source.varMap.begin()->first, "masterVolume");
    EXPECT_EQ(source.varMap.begin()->second.first, "float");
    EXPECT_EQ(GetVariableValue<float>(source.varMap, "masterVolume"), 100.0f);

    source.audioName = TONE;
    source.masterVolume = 40.0f;
    // GetClass has to give a source with default values and Clone one with the current values; the
    // changed name and volume tell the two apart.
    const std::unique_ptr<Component> fresh(source.GetClass());
    const std::unique_ptr<Component> copy(source.Clone());
    EXPECT_TRUE(static_cast<AudioSource*>(fresh.get())->audioName.empty());
    EXPECT_EQ(static_cast<AudioSource*>(copy.get())->audioName, TONE);
    EXPECT_FLOAT_EQ(static_cast<AudioSource*>(copy.get())->masterVolume, 40.0f);
}

TEST_F(AudioSourceTest, PlayWithoutAKnownNamePlaysNothing)
{
    PlacedObject placed(9001);
    for (const char* name : {"", "Nowhere"})
    {
        placed.source.audioName = name;
        placed.source.Play();
        EXPECT_EQ(BusySlots(), 0) << name;
    }
}

TEST_F(AudioSourceTest, PlaysInSlotZeroAtItsObjectAndFollowsIt)
{
    PlacedObject placed(9002);
    placed.source.audioName = TONE;
    placed.source.Play();
    // Stops the test here if nothing started, as the loudness figures below would mean nothing.
    ASSERT_FALSE(Sounds().slots[0].channel.IsNull());
    EXPECT_EQ(Sounds().slots[0].name, TONE);
    RenderRms(SETTLE);
    const float near = RenderRms(MEASURE);
    ASSERT_GT(near, AUDIBLE);

    // Moving the object alone must not change the sound. Only FollowOwner passes the new position
    // on, after which the level has to fall below half of the near value.
    placed.MoveTo(0.0f, 0.0f, 100.0f);
    RenderRms(SETTLE);
    EXPECT_GT(RenderRms(MEASURE), near * 0.9f) << "the sound stays where it started until the panel moves it";
    placed.source.FollowOwner();
    RenderRms(SETTLE);
    EXPECT_LT(RenderRms(MEASURE), near * 0.5f);
}

TEST_F(AudioSourceTest, TwoSourcesShareSlotZero)
{
    PlacedObject first(9003);
    PlacedObject second(9004);
    first.source.audioName = TONE;
    second.source.audioName = HUM;
    first.source.Play();
    // Copied before the second Play, which puts another channel in slot 0 and leaves this copy as
    // the test's only way to reach the first sound.
    const audio::Channel firstChannel = Sounds().slots[0].channel;
    second.source.Play();
    untracked.push_back(firstChannel);

    EXPECT_NE(Sounds().slots[0].channel, firstChannel);
    EXPECT_EQ(BusySlots(), 1);
    bool playing = false;
    EXPECT_EQ(firstChannel.IsPlaying(&playing), audio::Result::Ok);
    EXPECT_TRUE(playing) << "the first sound plays on, untracked";
}

TEST_F(AudioSourceTest, ButtonsActOnWhateverPlaysInTheSlot)
{
    Sounds().PlayAudio(TONE, true, 0.0f);    // by name: the lowest free slot, 0
    // This source has no name and has played nothing; it reaches the sound above only because its
    // slot is 0.
    AudioSource source;
    source.RefreshState();
    EXPECT_EQ(source.pauseLabel, "Pause");

    source.TogglePause();
    source.RefreshState();
    EXPECT_TRUE(source.paused);
    EXPECT_EQ(source.pauseLabel, "Unpause");
    RenderRms(SETTLE);
    EXPECT_LT(RenderRms(MEASURE), SILENT);

    source.TogglePause();
    // Pause is lifted before mute is set, so the refresh below must report the two states
    // independently.
    source.ToggleMute();
    source.RefreshState();
    EXPECT_FALSE(source.paused);
    EXPECT_TRUE(source.muted);
    EXPECT_EQ(source.pauseLabel, "Pause");
    EXPECT_EQ(source.muteLabel, "Unmute");

    source.Stop();
    EXPECT_TRUE(Sounds().slots[0].channel.IsNull());
    source.RefreshState();
    EXPECT_TRUE(source.muted) << "a free slot leaves the last state shown";
}

TEST_F(AudioSourceTest, ThePanelDrawsWithAndWithoutATransform)
{
    ImGuiContext* const previous = ImGui::GetCurrentContext();
    ImGuiContext* const context = ImGui::CreateContext();
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(640.0f, 480.0f);
    // ImGui needs a display size and a positive time step before NewFrame, and no platform backend
    // supplies them here.
    io.DeltaTime = 1.0f / 60.0f;
    unsigned char* pixels = nullptr;
    int            width = 0;
    int            height = 0;
    // Asking for the texture data builds the font atlas, which NewFrame requires; the pixels
    // themselves go unused.
    io.Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);

    PlacedObject placed(9005);
    placed.source.audioName = TONE;
    placed.source.Play();
    // Paused through the sound system rather than through a source, so the panels can only learn
    // of it by reading the slot while they draw.
    Sounds().Pause(0);
    AudioSource alone;    // no owner at all
    for (int frame = 0; frame < 2; ++frame)
    {
        ImGui::NewFrame();
        ImGui::Begin("Inspector");
        placed.source.AddToImGUIPlusPlus();
        alone.AddToImGUIPlusPlus();
        ImGui::End();
        ImGui::Render();
    }
    EXPECT_EQ(placed.source.pauseLabel, "Unpause");
    EXPECT_EQ(alone.pauseLabel, "Unpause") << "both panels show slot 0";

    ImGui::DestroyContext(context);
    ImGui::SetCurrentContext(previous);
}
