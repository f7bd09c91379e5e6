#pragma once

#include "math/Vector3.h"
#include "platform/InputSeam.h"
#include "platform/SoundManager.h"
#include "reflection/TypeName.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "tests/OutputCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The gameplay harness: behaviours run headless, frame by frame, the way the
// program runs them, and a test asserts what a player would see or hear.
//
// Each test starts from nothing: an empty factory (the class registry
// stays; object ids from 1), no coroutine, no key, button or pad, the game
// unpaused, the random sequence at its start-up seed, a fixed step of 1/60 s,
// a 640 by 480 window and a camera at the origin looking down -z. Its
// working folder is a run folder of its own, removed afterwards, which the
// test fills:
//
//   WritePrefab("Bolt", "Prefab:\nGameObject:\nstring prefabName:Bolt\n...");
//   WriteScene("Level", "Scene:\n==============================\n...");
//   WriteSound("Checkpoint");
//   GameObject* ship = Spawn("Ship", "Player", MathLib::ZVector3(0, 0, 0));
//   Mover* mover = Add<Mover>(ship);
//   BeginPlay();
//   InputSeam::PressKey("w");
//   RunFrames(30);
//   EXPECT_EQ(SoundCalls("Checkpoint").size(), 1u);
//
// Input goes through InputSeam by name (keys, mouse buttons and moves, pad
// buttons, sticks and triggers); the frame's input update takes it in. Sound
// plays into the loopback output, whose clock advances by each step, and the
// sound manager logs every call by name, stamped with its frame. Standard
// output is captured for the whole test.
//
// One frame, in the program's order: the clock's step; the input update; the
// sound output and update; once play has begun, the play step (behaviours,
// then coroutines; while the game is paused only the pause-menu objects'
// behaviours); physics; the renderer's frame without a context (the world
// matrices of every object); every Transform's matrix flag cleared; the
// scene request noted; the factory's end-of-frame flush (deferred
// destruction, then a requested scene's load). Nothing of the game build's
// level manager runs: a requested scene loads only when the test wrote it.
class GameplayTest : public ::testing::Test
{
protected:
    // A scene change a behaviour asked for, in the frame it was asked.
    struct SceneRequest
    {
        int         frame = 0;
        std::string scene;
    };

    void                          SetUp() override;
    void                          TearDown() override;

    // Fixture files in the run folder. A prefab is read into the factory at
    // once; its faults land in Output() with the file and line. A scene is
    // found by LoadScene and by scene changes. A sound is a tone of the given
    // length that the sound manager knows from the next frame on.
    const std::filesystem::path&  RunFolder() const;
    void                          WritePrefab(const std::string& name, const std::string& text);
    void                          WriteScene(const std::string& name, const std::string& text);
    void                          WriteSound(const std::string& name, float seconds = 1.0f);
    bool                          LoadScene(const std::string& name);

    // A live object with a Transform at position (scale 1).
    GameObject*                   Spawn(const std::string& name, const std::string& tag = "NONE",
                                        const MathLib::ZVector3& position = MathLib::ZVector3());
    // A Rigidbody and a collision sphere of that radius about its centre.
    void                          AddSphereBody(GameObject* object, float radius);
    // A component made from the registered prototype of T's class, as a scene
    // would make it; null when T is not registered.
    template<typename T>
    T*                            Add(GameObject* object);
    // The first live object of that name; null once it is gone.
    GameObject*                   Find(const std::string& name) const;

    // Input that arrives as the next frame's window message does: after the
    // input update, before the behaviours. Input injected between frames
    // is taken in by the input update itself, so a release given that way
    // is never seen by GetKeyUp.
    void                          DuringNextFrame(const std::function<void()>& input);

    // The step of every later frame.
    void                          SetStep(float seconds);
    // The start of play: every active behaviour gets Start, the late-start
    // list LateStart; collisions reach behaviours from now on.
    void                          BeginPlay();
    void                          RunFrames(int count);
    // Frames until done() holds, at most limit; the frames run.
    int                           RunUntil(const std::function<bool()>& done, int limit);
    // Frames run so far; the sound log stamps calls with it.
    int                           Frame() const;

    void                          SetWindowSize(int width, int height);
    void                          SetCamera(const MathLib::ZVector3& position, const MathLib::ZVector3& front,
                                            const MathLib::ZVector3& up);

    // What was heard and seen.
    const std::vector<SoundCall>& SoundLog() const;
    std::vector<SoundCall>        SoundCalls(const std::string& name) const;
    std::string                   Output() const;
    const std::vector<SceneRequest>& SceneRequests() const;

private:
    void                          RunFrame();
    void                          StepPhysics(float dt);
    void                          RenderFrame(float dt);
    void                          ResetServices();

    std::filesystem::path         runFolder;
    std::filesystem::path         startFolder;
    std::unique_ptr<CoutCapture>  output;
    std::vector<SceneRequest>     sceneRequests;
    std::vector<std::function<void()>> frameInput;
    int                           frame = 0;
    bool                          playing = false;
    int                           controllerPort = 0;
    bool                          focusLost = false;
};

template<typename T>
T* GameplayTest::Add(GameObject* object)
{
    return dynamic_cast<T*>(GetFactory()->AddComponent(object, GetTypeName<T>(), false));
}
