#pragma once

#include "platform/InputManager.h"
#include "platform/InputSeam.h"

#include <gtest/gtest.h>

// Starts and ends every test with no key, button or pad.
class InputTest : public testing::Test
{
protected:
    void SetUp() override
    {
        InputSeam::Clear();
    }

    void TearDown() override
    {
        InputSeam::Clear();
    }

    InputManager& input = InputManager::GetInstance();
};
