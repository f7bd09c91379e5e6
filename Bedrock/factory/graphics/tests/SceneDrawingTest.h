#pragma once

#include "GraphicsTestSupport.h"

#include "factory/graphics/Graphics.h"
#include "runtime/Factory.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "tests/FactoryReset.h"

#include <gtest/gtest.h>

#include <string>

// Drawing tests over objects of the live store: the renderer set up, the
// factory empty with its core classes, no particle system and no pause
// before and after each test.
class SceneDrawingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!StartRenderer())
        {
            GTEST_SKIP() << "no display";
        }
        FactoryTestAccess::Reset();
        factory.RegisterCoreComponents();
        renderer.particleSystems.clear();
    }

    void TearDown() override
    {
        if (renderer.contexts.empty())
        {
            return;
        }
        renderer.particleSystems.clear();
        renderer.paused = false;
        FactoryTestAccess::Reset();
    }

    // A live object with a Transform of scale 1 at position.
    GameObject* Placed(const std::string& name, const MathLib::ZVector3& position)
    {
        GameObject* const object = factory.CreateGameObject(name, false);
        Transform* const transform = dynamic_cast<Transform*>(factory.AddComponent(object, "Transform", false));
        transform->m_position = position;
        transform->m_scale = MathLib::ZVector3(1.0f);
        return object;
    }

    Interface::Factory& factory = *Interface::Factory::GetInstance();
    graphics&           renderer = graphics::GetInstance();
};
