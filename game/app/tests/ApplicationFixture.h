#pragma once

#include "app/Application.h"
#include "runtime/Monobehaviour.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

class GameObject;

// A 24-bit BMP of the RGBA rows that glReadPixels gives.
void WriteBmp(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

// A behaviour that runs a test's action in its Update.
class ProbeBehaviour : public Monobehaviour
{
public:
    void                    Start() override;
    void                    LateStart() override;
    void                    Update() override;

    int                     startCount = 0;
    int                     lateStartCount = 0;
    int                     updateCount = 0;
    std::function<void()>   action;
};

enum class Mode
{
    Editor,
    Game,
};

// One application in a project folder of its own, with std::cout writing
// into a stream the test reads.
class ApplicationTest : public ::testing::Test
{
protected:
    void                    StartApplication(Mode mode);
    // As the program runs from its run tree: the checkout's shaders, images,
    // behaviour sources and assets linked in, a copy of its resources, the working folder the
    // project folder, and the sounds on the loopback output, logged by name.
    void                    StartInRunTree(Mode mode);
    void                    TearDown() override;

    // Frames until no message is pending.
    void                    DrainMessages();
    // Frames until the game build plays.
    void                    RunUntilPlaying();
    // A live object that outlives scene changes, carrying the probe.
    ProbeBehaviour&         AddProbe();
    // Holds the keys down for a frame until done() holds.
    void                    PressUntil(std::initializer_list<const char*> keys, const std::function<bool()>& done);
    // Tests run side by side in one folder; what the program writes into
    // its working folder ("CrashLog.txt") goes to the test's own.
    void                    WorkInProjectFolder();
    // The frame renders at smallRenderSize from the start and once loading
    // ends: a software renderer clears and filters every target each frame.
    // The game's own size after loading stays in gameRenderSize.
    void                    UseSmallRenderSize();

    // The window "config.cfg" asks for.
    int                             windowWidth = 640;
    int                             windowHeight = 480;
    std::pair<int, int>             smallRenderSize = { 320, 180 };
    std::pair<int, int>             gameRenderSize;
    std::pair<int, int>             savedRenderSize;
    std::string                     projectFolder;
    std::string                     runTreeRoot;
    std::string                     startFolder;
    std::unique_ptr<Application>    application;
    std::ostringstream              realCout;
    std::streambuf*                 originalCout = nullptr;
    ProbeBehaviour                  probe;
    GameObject*                     probeOwner = nullptr;
};
