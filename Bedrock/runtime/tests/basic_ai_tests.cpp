/*
 * Checks that BasicAI brings no reflected variables or named actions, that GetClass makes a blank
 * instance while Clone copies the values, and that the factory cannot make one by name.
 */
#include "runtime/tests/FactoryFixture.h"

#include "runtime/BasicAI.h"

#include <memory>

namespace
{

TEST(BasicAI, IsAnEmptyComponentThatCopiesItself)
{
    BasicAI original;
    original.className = "BasicAI";
    original.componentID = 12;
    EXPECT_TRUE(original.varMap.empty());
    EXPECT_TRUE(original.namedActions.empty());
    original.AddToImGUIPlusPlus();

    // The name and ID set on original must not show here. Both GetClass and Clone return new
    // objects, which the test owns.
    const std::unique_ptr<Component> fresh(original.GetClass());
    ASSERT_NE(dynamic_cast<BasicAI*>(fresh.get()), nullptr);
    EXPECT_EQ(fresh->className, "");
    EXPECT_EQ(fresh->componentID, -1);
    EXPECT_EQ(fresh->owner, nullptr);

    const std::unique_ptr<Component> copy(original.Clone());
    ASSERT_NE(dynamic_cast<BasicAI*>(copy.get()), nullptr);
    EXPECT_EQ(copy->className, "BasicAI");
    EXPECT_EQ(copy->componentID, 12);
}

class BasicAIFactoryTest : public FactoryTest
{
};

// No registrar enters the class, so nothing made by name can be one.
TEST_F(BasicAIFactoryTest, NoSceneOrPrefabCanMakeOne)
{
    EXPECT_EQ(Interface::FactoryInterface::GetClassDataMap().count("BasicAI"), 0u);
    GameObject* const object = factory.CreateGameObject("Drone", false);
    CoutCapture capture;
    EXPECT_EQ(factory.AddComponent(object, "BasicAI", false), nullptr);
    EXPECT_EQ(object->GetComponent("BasicAI"), nullptr);
    // The failed add must not leave an empty entry behind under the class name either.
    EXPECT_EQ(factory.GetComponentMap().count("BasicAI"), 0u);
}

} // namespace
