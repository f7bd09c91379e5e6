/*
 * Runs five small effects through two tables of cases, one with the component each effect drives
 * and one without it. Each case gets a rebuilt harness and a fresh object named "Effect"; its
 * components are added before BeginPlay, and frames are stepped after. The first table pairs a
 * set-up with a check that steps the frames itself, while the second compares the whole output
 * with one expected line. Per-second speeds work out at 60 frames a second, as in the fades, where
 * 2 s is 120 frames.
 */
#include "tests/GameplayTest.h"

#include "factory/graphics/components/LightComponent.h"
#include "factory/graphics/components/ParticleEmitterComponent.h"
#include "factory/graphics/components/SpriteComponent.h"
#include "runtime/Transform.h"
#include "ui/BarrelFlash.h"
#include "ui/DelayedLazerImpact.h"
#include "ui/Fade.h"
#include "ui/Hover.h"
#include "ui/SpinEffect.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using MathLib::ZVector3;
using MathLib::ZVector4;

namespace
{

// The harness's calls open to the cases' set-ups and checks.
class SmallEffectTest : public GameplayTest
{
public:
    using GameplayTest::Add;
    using GameplayTest::Find;
    using GameplayTest::RunFrames;
    using GameplayTest::RunUntil;
    using GameplayTest::SoundLog;
};

// The small per-frame effects, each on an object "Effect": set up, run, and
// what the player sees or hears then.
TEST_F(SmallEffectTest, EachSmallEffectDrivesItsOneField)
{
    struct EffectCase
    {
        // The name goes to SCOPED_TRACE, so a failure inside a shared check tells which case it
        // came from.
        const char*                                          name;
        std::function<void(SmallEffectTest&, GameObject*)>   setUp;
        std::function<void(SmallEffectTest&, GameObject*)>   check;
    };
    const auto sprite = [](GameObject* object) { return object->GetComponent<SpriteComponent>(); };
    const auto fade = [](bool fadeIn, bool destroy, float alpha) {
        // Captured by copy, because the returned lambda runs long after the parameters of fade are
        // gone.
        return [=](SmallEffectTest& test, GameObject* object) {
            test.Add<SpriteComponent>(object)->color.w = alpha;
            Fade* const effect = test.Add<Fade>(object);
            effect->fadeIn = fadeIn;
            effect->destroyWhenDone = destroy;
        };
    };
    // Frames until the object is gone, or the sprite's alpha at 200 frames.
    const auto fadeCheck = [sprite](bool fadeIn, bool destroy, int goneAt) {
        return [=](SmallEffectTest& test, GameObject* object) {
            // The fade-in cases begin at alpha 0.3, so a 1 here can only have been set as play
            // began. With fadeIn the alpha then falls to 0; without it the alpha rises to 1.
            if (fadeIn)
            {
                EXPECT_EQ(sprite(object)->color.w, 1.0f) << "opaque at Start";
            }
            float last = sprite(object)->color.w;
            const int frames = test.RunUntil([&] {
                // Looked up by name before the sprite is read, since the object pointer must not
                // be used once the object is destroyed. The variable last thus keeps the final
                // alpha seen while it still existed.
                if (test.Find("Effect") == nullptr)
                {
                    return true;
                }
                last = sprite(object)->color.w;
                return false;
            }, 200);
            if (destroy)
            {
                // From 1 to 0 at 0.5 a second takes 120 frames, and the object goes in the next,
                // 121. A fade that starts at its end is gone after 1.
                EXPECT_NEAR(frames, goneAt, 1);
                EXPECT_TRUE(fadeIn ? last <= 0.0f : last >= 1.0f) << last;
            }
            else
            {
                // Reaching the limit of 200 means the object was never missing; goneAt is not read
                // for these cases.
                EXPECT_EQ(frames, 200);
                EXPECT_EQ(sprite(object)->color.w, last);
                // One step is 0.5 / 60, about 0.0083, so the alpha may pass its end by less than
                // 0.01 and must then stop there.
                EXPECT_TRUE(fadeIn ? last <= 0.0f && last > -0.01f : last >= 1.0f && last < 1.01f) << last;
            }
        };
    };
    const EffectCase cases[] = {
        { "Fade in, destroyed: 1 to 0 in 2 s at 0.5, gone the frame after", fade(true, true, 0.3f),
          fadeCheck(true, true, 121) },
        { "Fade in, kept", fade(true, false, 0.3f), fadeCheck(true, false, 0) },
        { "Fade out, destroyed", fade(false, true, 0.0f), fadeCheck(false, true, 121) },
        { "Fade out from opaque: done at once", fade(false, true, 1.0f), fadeCheck(false, true, 1) },
        { "Fade out, kept", fade(false, false, 0.0f), fadeCheck(false, false, 0) },
        { "Hover from y 2",
          [](SmallEffectTest& test, GameObject* object) {
              object->GetComponent<Transform>()->m_position.y = 2.0f;
              test.Add<Hover>(object);
          },
          [](SmallEffectTest& test, GameObject* object) {
              // A reference into the live transform, so y shows the new height after each
              // RunFrames without another lookup.
              float& y = object->GetComponent<Transform>()->m_position.y;
              test.RunFrames(1);
              EXPECT_NEAR(y, 2.05f, 1e-5f);
              test.RunFrames(19);
              EXPECT_NEAR(y, 3.0f, 1e-4f);
              // Twenty steps of 0.05 bring y from 2 to about 3, which does not turn it yet; the
              // next step goes over and the one after comes back.
              test.RunFrames(1);
              EXPECT_NEAR(y, 3.05f, 1e-4f) << "the overshoot of one step";
              test.RunFrames(1);
              EXPECT_NEAR(y, 3.0f, 1e-4f);
              test.RunFrames(20);
              EXPECT_NEAR(y, 2.0f, 1e-4f);
              // And on, between about 2 and 3, a step a frame.
              float lowest = y;
              float highest = y;
              for (int frame = 0; frame < 200; ++frame)
              {
                  const float before = y;
                  test.RunFrames(1);
                  // The size of the step is checked without its sign, so a turn passes but a frame
                  // of standing still fails.
                  EXPECT_NEAR(std::fabs(y - before), 0.05f, 1e-4f);
                  lowest = std::min(lowest, y);
                  highest = std::max(highest, y);
              }
              // Each end may be passed by one step, to 1.95 and 3.05, with 0.001 for rounding. The
              // inner limits make sure that both ends are really reached.
              EXPECT_GT(lowest, 1.949f);
              EXPECT_LT(lowest, 2.001f);
              EXPECT_GT(highest, 2.999f);
              EXPECT_LT(highest, 3.051f);
          } },
        { "BarrelFlash with lifetime 0: dark every frame",
          [](SmallEffectTest& test, GameObject* object) {
              test.Add<LightComponent>(object);
              test.Add<BarrelFlash>(object);
          },
          [](SmallEffectTest& test, GameObject* object) {
              LightComponent* const light = object->GetComponent<LightComponent>();
              for (int frame = 0; frame < 3; ++frame)
              {
                  // Lit again before each frame, so an effect that darkened the light only once
                  // would fail on the second round.
                  light->m_diffuseIntensity = ZVector4(1.0f, 0.8f, 0.4f, 1.0f);
                  test.RunFrames(1);
                  EXPECT_EQ(light->m_diffuseIntensity.x, 0.0f);
                  EXPECT_EQ(light->m_diffuseIntensity.w, 1.0f);
              }
          } },
        { "DelayedLazerImpact with delay 0: two hit sounds, then gone",
          [](SmallEffectTest& test, GameObject* object) { test.Add<DelayedLazerImpact>(object); },
          [](SmallEffectTest& test, GameObject*) {
              test.RunFrames(1);
              EXPECT_EQ(test.Find("Effect"), nullptr);
              std::vector<std::string> heard;
              // The log holds other kinds of calls as well, and only the plays count as heard.
              for (const SoundCall& call : test.SoundLog())
              {
                  if (call.kind != SoundCall::Play)
                  {
                      continue;
                  }
                  // Cuts the value to one decimal: 0.1 becomes "0.100000" and then "0.1", so name
                  // and value compare as one string.
                  heard.push_back(call.name + " " + std::to_string(call.value).substr(0, 3));
              }
              // Has to stop the check on a wrong count, as the lines below index both entries.
              ASSERT_EQ(heard.size(), 2u);
              // The sound played may be one of several, so each listed name passes, but the order
              // is fixed: an L1 sound at 0.1, then an L2 sound at 0.2.
              EXPECT_TRUE(heard[0] == "LH1_L1 0.1" || heard[0] == "LH2_L1 0.1" || heard[0] == "LH3_L1 0.1" ||
                          heard[0] == "LH4_L1 0.1") << heard[0];
              EXPECT_TRUE(heard[1] == "LH1_L2 0.2" || heard[1] == "LH2_L2 0.2") << heard[1];
          } },
        { "SpinEffect with MaxHeight 0: flat",
          [](SmallEffectTest& test, GameObject* object) {
              test.Add<ParticleEmitterComponent>(object);
              test.Add<SpinEffect>(object)->Speed = 3.0f;
          },
          [](SmallEffectTest& test, GameObject* object) {
              // Thirty frames are half a second, which at Speed 3 gives an angle of 1.5 radians,
              // counted from the z axis towards x.
              test.RunFrames(30);
              const ZVector3 direction = object->GetComponent<ParticleEmitterComponent>()->Direction;
              EXPECT_EQ(direction.y, 0.0f);
              EXPECT_NEAR(direction.x, std::sin(1.5f), 1e-4f);
              EXPECT_NEAR(direction.z, std::cos(1.5f), 1e-4f);
          } },
    };
    for (const EffectCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        GameObject* const object = Spawn("Effect");
        c.setUp(*this, object);
        BeginPlay();
        c.check(*this, object);
        // With its component in place an effect must print nothing.
        EXPECT_EQ(Output(), "");
    }
}

// Adds each effect to an object that lacks the component it needs. The effect must live through
// the frames and name the object in its message.
TEST_F(SmallEffectTest, EffectsWithoutTheirComponentSaySoOnce)
{
    struct BareCase
    {
        std::function<void(SmallEffectTest&, GameObject*)> add;
        const char*                                        line;
    };
    const BareCase cases[] = {
        { [](SmallEffectTest& test, GameObject* object) { test.Add<Fade>(object); },
          "Fade: no SpriteComponent on \"Effect\": nothing fades\n" },
        { [](SmallEffectTest& test, GameObject* object) { test.Add<SpinEffect>(object); },
          "SpinEffect: no ParticleEmitterComponent on \"Effect\": nothing spins\n" },
        { [](SmallEffectTest& test, GameObject* object) { test.Add<BarrelFlash>(object); },
          "BarrelFlash: no LightComponent on \"Effect\": nothing to darken\n" },
    };
    for (const BareCase& c : cases)
    {
        SCOPED_TRACE(c.line);
        TearDown();
        SetUp();
        c.add(*this, Spawn("Effect"));
        BeginPlay();
        // Ten frames, so a message repeated each frame would make the output longer than the one
        // line and fail the exact comparison.
        RunFrames(10);
        EXPECT_EQ(Output(), c.line);
    }
}

} // namespace
