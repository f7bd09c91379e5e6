#pragma once

#include "platform/SoundManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// Sounds in the generated assets folder, as the sound manager names them.
// Each lasts one second; Beep (in a subfolder) a tenth of one.
extern const char* const TONE;
extern const char* const HUM;
extern const char* const CHIME;
extern const char* const BEEP;

// Runs with the generated sound folder as the working folder, on the
// loopback output with a manual clock: nothing plays on until a test renders.
class SoundTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    static SoundManager&          Sounds();
    static std::filesystem::path  Folder();
    // Renders the given frames and returns their root mean square.
    static float                  RenderRms(int frames);
    static int                    BusySlots();

    std::filesystem::path previousFolder;
};

// A root mean square above this is a sound one hears, below the second silence.
constexpr float AUDIBLE = 0.05f;
constexpr float SILENT = 1e-4f;
constexpr int   RATE = 48000;
