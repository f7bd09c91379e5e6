#include "tests/GameplayTest.h"

#include "math/Random.h"
#include "platform/InputManager.h"
#include "reflection/ClassRegistry.h"
#include "runtime/Monobehaviour.h"
#include "runtime/PauseMenuSystem.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"

#include <iostream>
#include <string>
#include <vector>

// A behaviour that notes, each frame, what a gameplay behaviour would see.
class HarnessProbe : public Monobehaviour
{
public:
    Component* GetClass() override { return new HarnessProbe(); }
    Component* Clone() override { return new HarnessProbe(*this); }

    void Start() override
    {
        ++starts;
        SoundManager::GetInstance().PlayAudio("Blip", false, 0.5f);
    }

    void Update() override
    {
        ++updates;
        steps.push_back(ZTime::GetInstance().deltaTime);
        if (InputManager::GetInstance().GetKeyDown("space"))
        {
            std::cout << "space in update " << updates << "\n";
            SoundManager::GetInstance().PlayAudio("Blip", true, 0.0f);
        }
        if (updates == destroyAt)
        {
            owner->Destroy();
        }
        if (updates == sceneAt)
        {
            GetFactory()->ChangeScene("Next");
        }
    }

    int                starts = 0;
    int                updates = 0;
    int                destroyAt = -1;
    int                sceneAt = -1;
    std::vector<float> steps;
};

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<HarnessProbe>(), true);

using Harness = GameplayTest;

TEST_F(Harness, StartsEachTestFromNothing)
{
    EXPECT_TRUE(GetFactory()->GetGameObjectMap().empty());
    EXPECT_EQ(MathLib::Rand(), 41) << "the random sequence is at its start-up seed";
    EXPECT_EQ(Spawn("First")->id, 1);
    EXPECT_FALSE(PauseMenuSystem::GetInstance().IsGamePaused());
    EXPECT_FALSE(InputManager::GetInstance().GetKey("w"));
    EXPECT_TRUE(SoundLog().empty());
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(std::filesystem::current_path(), RunFolder());
}

// Start before the first frame, Update from it on, each with the fixed step;
// a key pressed before a frame is down in that frame's update; what the
// behaviour plays is logged with the frame, what it prints is captured.
TEST_F(Harness, RunsBehavioursInTheProgramsFrameOrder)
{
    WriteSound("Blip");
    GameObject* const ship = Spawn("Ship", "Player", MathLib::ZVector3(1.0f, 2.0f, 3.0f));
    HarnessProbe* const probe = Add<HarnessProbe>(ship);
    ASSERT_NE(probe, nullptr);
    SetStep(0.25f);

    RunFrames(1);
    EXPECT_EQ(probe->starts, 0) << "nothing runs before play begins";
    BeginPlay();
    EXPECT_EQ(probe->starts, 1);
    EXPECT_EQ(probe->updates, 0);
    RunFrames(2);
    InputSeam::PressKey("space");
    RunFrames(1);
    InputSeam::ReleaseKey("space");
    RunFrames(1);

    EXPECT_EQ(probe->updates, 4);
    EXPECT_EQ(probe->steps, (std::vector<float>{ 0.25f, 0.25f, 0.25f, 0.25f }));
    EXPECT_EQ(Output(), "space in update 3\n");
    const std::vector<SoundCall> blips = SoundCalls("Blip");
    ASSERT_EQ(blips.size(), 2u);
    // Calls carry the number of the last frame run: Start came after the
    // first, the key's frame is the fourth.
    EXPECT_EQ(blips[0].frame, 1);
    EXPECT_FALSE(blips[0].loop);
    EXPECT_EQ(blips[0].value, 0.5f);
    EXPECT_TRUE(blips[0].sounded);
    EXPECT_EQ(blips[1].frame, 4);
    EXPECT_TRUE(blips[1].loop);
    // World positions are those the renderer's walk computed.
    EXPECT_EQ(ship->GetComponent<Transform>()->m_world_pos, MathLib::ZVector3(1.0f, 2.0f, 3.0f));
}

// A destroyed object goes at the end of its frame; a scene change is noted in
// the frame that asked for it, and the flush then loads the written scene.
TEST_F(Harness, NotesSceneRequestsAndFlushesAtTheFrameEnd)
{
    WriteScene("Next", "Scene:\n==============================\nGameObject:\nstring gameObjName:Arrived\n"
                       "int gameObjID:1\nstring prefabName:Arrived\nstring sceneID:Next|1\n");
    GameObject* const keeper = Spawn("Keeper");
    HarnessProbe* const probe = Add<HarnessProbe>(keeper);
    probe->sceneAt = 3;
    GameObject* const doomed = Spawn("Doomed");
    Add<HarnessProbe>(doomed)->destroyAt = 2;
    BeginPlay();

    RunFrames(1);
    EXPECT_NE(Find("Doomed"), nullptr);
    RunFrames(1);
    EXPECT_EQ(Find("Doomed"), nullptr);
    EXPECT_TRUE(SceneRequests().empty());
    RunFrames(1);
    ASSERT_EQ(SceneRequests().size(), 1u);
    EXPECT_EQ(SceneRequests()[0].frame, 3);
    EXPECT_EQ(SceneRequests()[0].scene, "Next");
    EXPECT_EQ(Find("Keeper"), nullptr);
    EXPECT_NE(Find("Arrived"), nullptr);
}

TEST_F(Harness, ReadsPrefabsAtOnceAndReportsTheirFaults)
{
    WritePrefab("Crate", "Prefab:\nGameObject:\nstring gameObjName:Crate\nstring prefabName:Crate\n"
                         "---\nTransform:\nVector3 m_position:x:4, y:5, z:6\n");
    WritePrefab("Odd", "Prefab:\nGameObject:\nstring prefabName:Odd\n---\nNoSuchClass:\n");
    GameObject* const crate = GetFactory()->InstantiatePrefab("Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->GetComponent<Transform>()->m_position, MathLib::ZVector3(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(GetFactory()->InstantiatePrefab("Odd"), nullptr);
    const std::string where = (RunFolder() / "Resources" / "Prefabs" / "Odd.PREFAB").string();
    EXPECT_NE(Output().find(where + ":5: unknown class \"NoSuchClass\""), std::string::npos) << Output();
}

// While the game is paused only the pause-menu objects' behaviours run.
TEST_F(Harness, APausedGameRunsOnlyThePauseMenu)
{
    HarnessProbe* const game = Add<HarnessProbe>(Spawn("Game"));
    GameObject* const menuObject = Spawn("Menu");
    HarnessProbe* const menu = Add<HarnessProbe>(menuObject);
    BeginPlay();
    PauseMenuSystem& pause = PauseMenuSystem::GetInstance();
    pause.PauseGame();
    pause.AddToPauseMenu(menuObject);
    RunFrames(3);
    EXPECT_EQ(game->updates, 0);
    EXPECT_EQ(menu->updates, 3);
}

} // namespace
