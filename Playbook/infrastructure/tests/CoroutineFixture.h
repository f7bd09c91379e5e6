#pragma once

#include "infrastructure/Coroutines.h"
#include "runtime/CoroutineSystem.h"
#include "runtime/Factory.h"
#include "runtime/GameObject.h"
#include "runtime/Monobehaviour.h"
#include "runtime/ZTime.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// The frames in which a body ran a segment.
struct Recorder
{
    const int*       frame = nullptr;
    std::vector<int> segments;

    void Mark() { segments.push_back(*frame); }
};

// Passed by value into a coroutine: the copy in the frame counts the frame's
// release, so a test sees a frame freed once and only once.
class FrameProbe
{
public:
    explicit FrameProbe(int* releases) : counter(releases) {}
    FrameProbe(FrameProbe&& other) noexcept : counter(other.counter) { other.counter = nullptr; }
    FrameProbe(const FrameProbe&) = delete;
    FrameProbe& operator=(const FrameProbe&) = delete;
    ~FrameProbe()
    {
        if (counter != nullptr)
        {
            ++*counter;
        }
    }

private:
    int* counter;
};

// A behaviour with coroutines of every shape the tests need.
class Script : public Monobehaviour
{
public:
    // One segment, a seconds wait, one segment.
    ZEnum<void> Segments(float seconds, Recorder* log);
    // One segment, a wait until flag is true, one segment.
    ZEnum<void> AwaitFlag(Recorder* log);

    bool flag = false;
};

// Tests run frames headless at a fixed step against the process's one
// factory and coroutine system, both empty at the start and end of each test.
class CoroutineTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A live object, entered in the id table.
    GameObject* AddLive(const std::string& objectName);
    Script*     AddScript(GameObject* owner);
    // What the end-of-frame flush does to a destroyed object.
    void        DeleteLive(GameObject* object);
    // What RemoveComponent does: the component leaves the live store.
    void        RemoveLive(Component* component);

    // The clock's step, then one coroutine pass.
    void        RunFrame();
    void        RunFrames(int count);

    Interface::Factory& factory = *Interface::Factory::GetInstance();
    CoroutineSystem&    coroutines = CoroutineSystem::GetInstance();
    int                 frame = 0;

private:
    void Reset();

    int nextObjectID = 1;
    int nextComponentID = 1;
};
