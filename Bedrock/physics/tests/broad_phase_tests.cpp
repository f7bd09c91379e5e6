/*
 * Checks the broad phase against brute force at two levels. The first test compares the tree's
 * queries and pairs with loops over every box. The scene test then steps whole random scenes with
 * the tree off and on, and compares a text trace of each step. Scene building, time steps and
 * behaviours all draw from one seeded generator, so a single extra, missing or reordered callback
 * that draws a number also shifts everything drawn after it and shows up in the later trace.
 */
#include "physics/BroadPhase.h"
#include "physics/tests/PhysicsFixture.h"

#include "runtime/GameObject.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using MathLib::ZVector3;

namespace
{

// Only a strict gap on some axis separates, so boxes that share a face meet: one ending at x = 1
// and one starting at x = 1 count as a pair.
bool Meet(const Aabb& a, const Aabb& b)
{
    for (unsigned k = 0; k < 3; ++k)
    {
        if (a.minCorner[k] > b.maxCorner[k] || b.minCorner[k] > a.maxCorner[k])
        {
            return false;
        }
    }
    return true;
}

// Comparing the bit pattern tells 0.0 from -0.0 and lets a NaN equal an identical NaN, which
// comparing floats would not do.
std::uint32_t Bits(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// Boxes of every size, from points to the size of the whole scene, in
// clusters and apart.
Aabb RandomBox(std::mt19937& random)
{
    std::uniform_real_distribution<float> place(-100.0f, 100.0f);
    std::uniform_int_distribution<int> sizeClass(0, 9);
    // Of ten equally likely kinds, 0 is a point, 1 to 6 reach up to 0.5 per axis, 7 and 8 up to
    // 10, and 9 up to 150.
    const int kind = sizeClass(random);
    const float size = kind == 0 ? 0.0f : (kind < 7 ? 0.5f : (kind < 9 ? 10.0f : 150.0f));
    std::uniform_real_distribution<float> extent(0.0f, size);
    const ZVector3 low(place(random), place(random), place(random));
    if (kind == 1)
    {
        // Clustered at one spot.
        return Aabb{ ZVector3(3.0f), ZVector3(3.0f) + ZVector3(extent(random)) };
    }
    return Aabb{ low, low + ZVector3(extent(random), extent(random), extent(random)) };
}

} // namespace

TEST(BroadPhase, QueriesAndPairsFindExactlyWhatATestOfEveryBoxFinds)
{
    std::mt19937 random(7);
    // Counts 0 and 1 cover the empty tree and the tree without pairs. Of 40 boxes 27 go into the
    // tree, and of 1000 boxes 667.
    for (const int count : { 0, 1, 2, 40, 1000 })
    {
        SCOPED_TRACE(count);
        std::vector<Aabb> boxes;
        BroadPhase tree;
        for (int i = 0; i < count; ++i)
        {
            boxes.push_back(RandomBox(random));
            // Every third index stays out, as colliders outside the tree do.
            if (i % 3 != 2)
            {
                tree.Add(static_cast<std::size_t>(i), boxes.back());
            }
        }
        tree.Build();
        for (int query = 0; query < 300; ++query)
        {
            // Odd queries reuse a stored box, including boxes that were left out of the tree. The
            // test for a count of 0 keeps the modulo from dividing by zero.
            const Aabb box = query % 2 == 0 || count == 0 ? RandomBox(random) : boxes[static_cast<std::size_t>(query) % boxes.size()];
            // The start index can equal count, one past the last box: with 40 boxes, query 40
            // starts at 40 and must find nothing.
            const std::size_t from = static_cast<std::size_t>(query % 7 == 0 ? 0 : query % (count + 1));
            std::vector<std::size_t> expected;
            for (int i = 0; i < count; ++i)
            {
                if (i % 3 != 2 && static_cast<std::size_t>(i) >= from && Meet(boxes[static_cast<std::size_t>(i)], box))
                {
                    expected.push_back(static_cast<std::size_t>(i));
                }
            }
            // The value already in the vector must survive, so Query has to append, and in
            // ascending index order.
            std::vector<std::size_t> found = { 99999 };
            tree.Query(box, from, found);
            expected.insert(expected.begin(), 99999);
            ASSERT_EQ(found, expected);
        }

        std::vector<std::uint64_t> expectedPairs;
        for (int i = 0; i < count; ++i)
        {
            for (int j = i + 1; j < count; ++j)
            {
                if (i % 3 != 2 && j % 3 != 2 && Meet(boxes[static_cast<std::size_t>(i)], boxes[static_cast<std::size_t>(j)]))
                {
                    // The lower index fills the high 32 bits, so ascending keys are sorted by
                    // lower, then higher index. Boxes 1 and 3 give 4294967299.
                    expectedPairs.push_back((static_cast<std::uint64_t>(i) << 32) | static_cast<std::uint64_t>(j));
                }
            }
        }
        // Unlike in the query check, this old value is not in the expected list, so Pairs must
        // replace what the vector held, even when it finds no pair.
        std::vector<std::uint64_t> pairs = { 1 };
        tree.Pairs(pairs);
        EXPECT_EQ(pairs, expectedPairs);
        if (!pairs.empty())
        {
            EXPECT_LT(BroadPhase::Lower(pairs.back()), BroadPhase::Higher(pairs.back()));
        }
    }
}

// Scenes of every kind of collider, stepped with varying dt on one path and
// then, built again from the same seed, on the other: the records, the
// colliding flags and the positions of every step agree to the bit.
class SceneTest : public PhysicsTest
{
protected:
    struct Settings
    {
        unsigned seed = 1;
        int      colliders = 50;
        int      steps = 10;
        bool     behaviours = false;
    };

    std::vector<std::string> Run(const Settings& settings, bool broadPhase)
    {
        physics.useBroadPhase = broadPhase;
        physics.setUpdateBehaviours(settings.behaviours);
        // Seeding again and restarting the spark count make each run with the same settings build
        // the same scene under the same names.
        random.seed(settings.seed);
        spawned = 0;
        Build(settings);
        std::vector<std::string> trace;
        std::uniform_real_distribution<float> step(0.001f, 0.05f);
        for (int k = 0; k < settings.steps; ++k)
        {
            physics.Update(step(random));
            // The step is described before the flush, because its records still point at colliders
            // and owners that a behaviour may have destroyed during the update.
            trace.push_back(Describe());
            factory.FlushPendingChanges();
            ClearMatrixFlags();
        }
        DestroyEverything();
        // The template lives in the prefab map, apart from the scene objects, so it needs its own
        // removal before another run stores a new one under the same key.
        factory.DestroyPrefab(factory.GetPrefabMap()["Spark"], nullptr, nullptr);
        return trace;
    }

    void Expect(const Settings& settings)
    {
        const std::vector<std::string> plain = Run(settings, false);
        const std::vector<std::string> tree = Run(settings, true);
        ASSERT_EQ(plain.size(), tree.size());
        std::size_t recorded = 0;
        for (std::size_t k = 0; k < plain.size(); ++k)
        {
            // A mismatch ends only this call, at the first step that differs; the remaining cases
            // of the test still run.
            ASSERT_EQ(plain[k], tree[k]) << "step " << k;
            // Describe ends each record with one semicolon, so counting them counts the records.
            recorded += static_cast<std::size_t>(std::count(plain[k].begin(), plain[k].end(), ';'));
        }
        // The scenes touch: a test of nothing proves nothing.
        EXPECT_GT(recorded, static_cast<std::size_t>(settings.steps));
        // A third run must repeat the tree's trace exactly, which fails if the results depend on
        // anything left over from earlier runs.
        EXPECT_EQ(Run(settings, true), tree);
    }

private:
    float Uniform(float low, float high)
    {
        return std::uniform_real_distribution<float>(low, high)(random);
    }

    bool Chance(float share)
    {
        return Uniform(0.0f, 1.0f) < share;
    }

    ZVector3 RandomVector(float low, float high)
    {
        // The language does not fix the order in which these three draws are evaluated, so a seed
        // stands for one scene within a build, not across compilers.
        return ZVector3(Uniform(low, high), Uniform(low, high), Uniform(low, high));
    }

    // The room's volume grows with the number of colliders, about 33 cubic units for each, so
    // large scenes are as crowded as small ones. Positions, scales and parents include odd cases
    // that the two paths must treat alike.
    void Build(const Settings& settings)
    {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        // About two neighbours in reach of each collider.
        const float room = 1.6f * std::cbrt(static_cast<float>(settings.colliders));
        std::vector<GameObject*> made;
        for (int k = 0; k < settings.colliders; ++k)
        {
            ZVector3 position = RandomVector(-room, room);
            ZVector3 scale = Chance(0.5f) ? ZVector3(Uniform(0.3f, 2.5f)) : RandomVector(0.3f, 2.5f);
            const float oddity = Uniform(0.0f, 1.0f);
            // One draw picks the oddity: below 0.05 a zero scale, below 0.08 a far position, below
            // 0.10 a NaN, below 0.18 contact with an earlier object. The rest stay ordinary, as
            // does a first object that draws the contact band.
            if (oddity < 0.05f)
            {
                scale = Chance(0.5f) ? ZVector3() : ZVector3(scale.x, 0.0f, scale.z);
            }
            else if (oddity < 0.08f)
            {
                // Far out, floats are coarser than the shapes: near 4e9 they lie 256 apart, so
                // adding a half size of 1 changes nothing. The scale of 1e7 gives shapes that
                // still have extent there.
                position = position * (Chance(0.5f) ? 4e8f : 4e9f);
                scale = scale * (Chance(0.5f) ? 1.0f : 1e7f);
            }
            else if (oddity < 0.10f)
            {
                (Chance(0.5f) ? scale : position).y = nan;
            }
            else if (oddity < 0.18f && !made.empty())
            {
                // Nested in, or touching the face of, an earlier one.
                const Transform& earlier = *TransformOf(made[static_cast<std::size_t>(k) % made.size()]);
                position = earlier.m_position;
                if (Chance(0.5f))
                {
                    // Half the sum of both scales brings unturned unit shapes face to face: scales
                    // 1 and 2 put the centres 1.5 apart.
                    position.x += 0.5f * (earlier.m_scale.x + scale.x);
                }
                else
                {
                    scale = earlier.m_scale * 0.3f;
                }
            }
            GameObject* const object = MakeObject("o" + std::to_string(k), position, scale, !Chance(0.08f));
            Transform& transform = *TransformOf(object);
            if (Chance(0.7f))
            {
                transform.m_rotationAxis = RandomVector(0.0f, 360.0f);
            }
            // A turned child of a stretched parent has skewed axes.
            if (Chance(0.08f) && !made.empty())
            {
                object->SetParent(made[static_cast<std::size_t>(k * 7) % made.size()]->id);
            }
            Rigidbody* const body = BodyOf(object);
            if (body != nullptr)
            {
                // A speed of 200 on one axis covers 10 units in a step of 0.05, far more than most
                // shapes measure, so fast movers can pass right through others within a step.
                body->velocity = Chance(0.1f) ? RandomVector(-200.0f, 200.0f) : RandomVector(-1.0f, 1.0f);
                body->angularVelocity = Chance(0.3f) ? RandomVector(-90.0f, 90.0f) : ZVector3();
            }
            AddRandomCollider(object, transform);
            if (settings.behaviours && Chance(0.3f))
            {
                AddMeddler(object);
            }
            // The object joins the list last, so a parent is always one built earlier and parent
            // chains cannot form a loop.
            made.push_back(object);
        }
        if (settings.behaviours)
        {
            MakeSparkTemplate();
        }
    }

    void AddRandomCollider(GameObject* object, const Transform& transform)
    {
        // The shares are 38 percent boxes, 38 percent spheres, 18 percent meshes and 6 percent
        // capsules.
        const float kind = Uniform(0.0f, 1.0f);
        Collider* collider = nullptr;
        if (kind < 0.38f)
        {
            BoxCollider* const box = AddBox(object);
            box->offsetC = Chance(0.2f) ? RandomVector(-1.0f, 1.0f) : ZVector3();
            box->m_box.e_scale = Chance(0.2f) ? RandomVector(0.0f, 2.0f) : ZVector3(1.0f);
            collider = box;
        }
        else if (kind < 0.76f)
        {
            const float radius = Chance(0.05f) ? 0.0f : Uniform(0.2f, 1.5f);
            // Zero and negative radii are put in on purpose: both paths must give the same answer
            // for them, whatever that answer is.
            SphereCollider* const sphere = AddSphere(object, Chance(0.02f) ? -radius : radius);
            sphere->offsetC = Chance(0.2f) ? RandomVector(-1.0f, 1.0f) : ZVector3();
            collider = sphere;
        }
        else if (kind < 0.94f)
        {
            // A mesh's shapes stay as loaded: any axes, a sphere of its own.
            OBB box(transform.m_position, RandomVector(0.0f, 1.5f));
            for (ZVector3& axis : box.u)
            {
                // Half of the axes become random and are neither unit length nor square to the
                // others, 5 percent become zero, and the rest keep their world direction.
                axis = Chance(0.5f) ? RandomVector(-1.0f, 1.0f) : (Chance(0.1f) ? ZVector3() : axis);
            }
            const Sphere sphere{ transform.m_position + RandomVector(-0.3f, 0.3f), Uniform(0.0f, 2.0f) };
            collider = AddMesh(object, box, sphere);
        }
        else
        {
            collider = dynamic_cast<Collider*>(factory.AddComponent(object, "CapsuleCollider", false));
            collider->AddToPhysics();
        }
        collider->isTrigger = Chance(0.1f);
        collider->enabled = !Chance(0.04f);
    }

    // A behaviour that changes the scene when its object collides: its own
    // speed or size, the other's collider, new colliders, objects gone.
    void AddMeddler(GameObject* object)
    {
        CollisionListener& meddler = AddListener(object, "Meddler", object->name);
        meddler.log = nullptr;
        meddler.action = [this, object](const Collision& record)
        {
            // The object can be on either side of the record, so its own collider is looked up
            // first and the other one follows from it.
            Collider* const mine = record.colliderA->owner == object ? record.colliderA : record.colliderB;
            Collider* const other = mine == record.colliderA ? record.colliderB : record.colliderA;
            // A branch whose extra condition fails passes the draw on to the next ones. A draw of
            // 0.2 on an object without a body triples the radius if its collider is a sphere,
            // moves the box if it is a mesh, and otherwise toggles the other collider. From 0.82
            // up nothing happens.
            const float choice = Uniform(0.0f, 1.0f);
            if (choice < 0.3f && BodyOf(object) != nullptr)
            {
                BodyOf(object)->velocity = RandomVector(-300.0f, 300.0f);
            }
            else if (choice < 0.45f && dynamic_cast<SphereCollider*>(mine) != nullptr)
            {
                dynamic_cast<SphereCollider*>(mine)->m_sphere.mRadius *= 3.0f;
            }
            else if (choice < 0.55f && dynamic_cast<MeshCollider*>(mine) != nullptr)
            {
                dynamic_cast<MeshCollider*>(mine)->bc.c += RandomVector(-5.0f, 5.0f);
            }
            else if (choice < 0.62f)
            {
                other->enabled = !other->enabled;
            }
            else if (choice < 0.72f && spawned < 40)
            {
                // The limit of 40 sparks in a run keeps collisions from breeding new ones without
                // end. Once it is reached, draws from 0.62 to 0.72 destroy the other object
                // instead.
                Spawn(mine);
            }
            else if (choice < 0.76f)
            {
                other->owner->Destroy();
            }
            else if (choice < 0.79f)
            {
                factory.RemoveComponent(other->owner, "Rigidbody", false);
            }
            else if (choice < 0.82f)
            {
                factory.RemoveComponent(object, mine->className, false);
            }
        };
    }

    void MakeSparkTemplate()
    {
        GameObject* const prefab = new GameObject();
        prefab->name = "Spark";
        prefab->prefabName = "Spark";
        // Spawn asks for the template by this key, so it must be in the map before the first step.
        factory.GetPrefabMap()["Spark"] = prefab;
        dynamic_cast<Transform*>(factory.AddComponent(prefab, "Transform", true))->m_scale = ZVector3(1.0f);
        factory.AddComponent(prefab, "Rigidbody", true);
        dynamic_cast<SphereCollider*>(factory.AddComponent(prefab, "SphereCollider", true))->m_sphere.mRadius = 1.0f;
    }

    // The newcomer is tested this step with the shape it was given.
    void Spawn(Collider* near)
    {
        GameObject* const spark = factory.InstantiatePrefab("Spark");
        if (spark == nullptr)
        {
            return;
        }
        // The number is part of the trace through the owner's name, so sparks created in another
        // order make the traces differ.
        spark->name = "spark" + std::to_string(spawned++);
        const ZVector3 place = TransformOf(near->owner)->m_position + RandomVector(-1.5f, 1.5f);
        TransformOf(spark)->m_position = place;
        // The centre is otherwise written by the collider's Update, which may not run again before
        // this step's tests, so it is set by hand to match the Transform.
        spark->GetComponent<SphereCollider>()->m_sphere.mCenter = place;
        BodyOf(spark)->velocity = RandomVector(-50.0f, 50.0f);
    }

    // The records by owner name, the colliding flags in list order, and a
    // hash of every position.
    std::string Describe()
    {
        std::ostringstream text;
        for (const Collision& record : physics.GetCollisions())
        {
            // The time of impact is written as its bits, since default stream output rounds to six
            // digits and would hide a difference in the last place.
            text << record.colliderA->owner->name << '|' << record.colliderB->owner->name << '|'
                 << record.bodyA->owner->name << '|' << record.bodyB->owner->name << '|'
                 << record.transformA->owner->name << '|' << record.transformB->owner->name << '|' << record.type
                 << '|' << Bits(record.timeOfImpact) << ';';
        }
        text << " colliding:";
        for (const Collider* const collider : physics.colliderList)
        {
            // One digit is written per collider, so a list of another length or order can show
            // here as well as a wrong flag.
            text << (collider->colliding ? '1' : '0');
        }
        std::uint64_t hash = 1469598103934665603ULL;
        for (const GameObjectMap::value_type& group : factory.GetGameObjectMap())
        {
            for (const GameObjectGroup::value_type& entry : group.second)
            {
                const Transform* const transform = entry.second->GetComponent<Transform>();
                for (unsigned axis = 0; transform != nullptr && axis < 3; ++axis)
                {
                    // Each value is mixed in by xor and then a multiplication, so the result
                    // depends on the order of the values as well as on the values themselves.
                    hash = (hash ^ Bits(transform->m_position[axis])) * 1099511628211ULL;
                    hash = (hash ^ Bits(transform->m_rotationAxis[axis])) * 1099511628211ULL;
                }
            }
        }
        text << " positions:" << hash;
        return text.str();
    }

    std::mt19937 random;
    int          spawned = 0;
};

TEST_F(SceneTest, RandomScenesGiveTheSameRecordsOnBothPathsEveryRun)
{
    struct Case
    {
        const char* label;
        Settings    settings;
    };
    // Each row gives seed, colliders, steps and behaviours. Without a tree, 2000 colliders form
    // 1,999,000 pairs a step against 124,750 for 500, so that row takes 6 steps where the other
    // plain rows take 300.
    const std::vector<Case> cases = {
        { "50 colliders", { 1, 50, 300, false } },
        { "200 colliders", { 2, 200, 300, false } },
        { "500 colliders", { 3, 500, 300, false } },
        { "2000 colliders", { 4, 2000, 6, false } },
        { "80 colliders and meddling behaviours", { 5, 80, 300, true } },
        { "300 colliders and meddling behaviours", { 6, 300, 100, true } },
    };
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.label);
        Expect(row.settings);
    }
}
