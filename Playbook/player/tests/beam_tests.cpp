#include "tests/GameplayTest.h"
#include "tests/ContactSphere.h"

#include "player/BeamCol.h"
#include "runtime/Transform.h"

#include <string>

using MathLib::ZVector3;

namespace
{

const float cStep = 1.0f / 64.0f;

using BeamColTest = GameplayTest;

// The beam body remembers the boss it touched, from either side of the
// contact, and only a boss; the memory reads empty once the boss is gone.
TEST_F(BeamColTest, TheBodyRemembersTheBossItTouched)
{
    struct ContactCase
    {
        const char* name;
        const char* tag;
        bool        bodyFirst;
        bool        remembered;
    };
    const ContactCase cases[] = {
        { "boss on the second side", "Boss", true, true },
        { "boss on the first side", "Boss", false, true },
        { "an enemy", "Enemy", true, false },
    };
    for (const ContactCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        SetStep(cStep);
        GameObject* body = nullptr;
        GameObject* other = nullptr;
        if (c.bodyFirst)
        {
            body = Spawn("Body", "NONE", ZVector3(0.0f, 0.0f, -5.0f));
        }
        other = Spawn("Other", c.tag, ZVector3(0.5f, 0.0f, -5.0f));
        if (!c.bodyFirst)
        {
            body = Spawn("Body", "NONE", ZVector3(0.0f, 0.0f, -5.0f));
        }
        AddContactSphere(body, 1.0f);
        AddContactSphere(other, 1.0f);
        BeamCol* const collider = Add<BeamCol>(body);
        ASSERT_NE(collider, nullptr);
        BeginPlay();
        RunFrames(1);
        ASSERT_EQ(collider->hitBoss != nullptr, c.remembered);
        if (!c.remembered)
        {
            continue;
        }
        EXPECT_EQ(*collider->hitBoss, other);
        EXPECT_EQ(collider->bossTransform, other->GetComponent<Transform>());
        other->Destroy();
        RunFrames(1);
        EXPECT_EQ(collider->hitBoss, nullptr);
    }
}

} // namespace
