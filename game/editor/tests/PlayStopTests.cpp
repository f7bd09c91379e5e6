/*
 * Checks that the end of play puts back what Play found: the scene, the play state, the scene name
 * and the editor's camera. BuildScene makes a small scene and keeps two references to it, a copy
 * in memory and a saved file. A test then plays, may change the scene as a game would, ends play
 * by Stop or by recovery, and compares the live scene with the references. The factory and physics
 * outlive a test, so the fixture empties their stores before and after it.
 */
#include "editor/Editor.h"

#include "app/PlayState.h"
#include "factory/graphics/Graphics.h"
#include "factory/graphics/components/CameraComponent.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsSystem.h"
#include "physics/SphereCollider.h"
#include "runtime/Factory.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/PauseMenuSystem.h"
#include "runtime/Transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

int TimesInPhysics(const Collider* collider)
{
    const PhysicsSystem& physics = PhysicsSystem::GetInstance();
    // Both lists are searched, so 1 means that the collider is registered once in all, neither
    // lost nor doubled.
    return static_cast<int>(std::count(physics.colliderList.begin(), physics.colliderList.end(), collider) +
                            std::count(physics.playerOnlyList.begin(), physics.playerOnlyList.end(), collider));
}

// A copy of a whole scene, kept to compare the live one with.
struct SceneCopy
{
    GameObjectMap    objects;
    ComponentMap     components;
    std::vector<int> families;
};

class PlayStopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetPlayState();
        factory->GetPlayState() = 0;
        ClearLive();
        startFolder = std::filesystem::current_path();
        workFolder = std::filesystem::temp_directory_path() /
                     ("play_stop_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(workFolder / "Scenes");
        // The current folder and the resource folder both lead to the work folder, so the scene
        // files land where SceneFile looks for them.
        std::filesystem::current_path(workFolder);
        Interface::Factory::GetInstance()->RedirectResourceFolder("Resources", workFolder.string());
    }

    void TearDown() override
    {
        ResetPlayState();
        factory->GetPlayState() = 0;
        ClearLive();
        ClearCopy(expected);
        Interface::Factory::GetInstance()->RedirectResourceFolder("Resources", "");
        // The process leaves the folder first, since some platforms refuse to remove the current
        // one.
        std::filesystem::current_path(startFolder);
        std::filesystem::remove_all(workFolder);
    }

    void ClearLive()
    {
        // A backup left by a failed test goes with the live scene.
        factory->DestroyAllGameObjects(factory->GetGameObjectMap(), factory->GetComponentMap());
        // The swap brings the other pair of stores within reach of the same call; with both
        // emptied there is no need to swap back.
        factory->SwapLiveAndBackup();
        factory->DestroyAllGameObjects(factory->GetGameObjectMap(), factory->GetComponentMap());
        factory->GetFamilyIDList().clear();
        factory->ClearDeletedPtrs();
        // The colliders are destroyed by now, so entries left here would lead the next test to
        // dead objects.
        PhysicsSystem::GetInstance().colliderList.clear();
        PhysicsSystem::GetInstance().playerOnlyList.clear();
    }

    void ClearCopy(SceneCopy& copy)
    {
        factory->DestroyAllGameObjects(copy.objects, copy.components);
        copy.components.clear();
    }

    // A scene as a load leaves it: colliders in physics, a parent and child.
    void BuildScene()
    {
        // Between them the three objects cover both collider kinds, a trigger, a parent with its
        // child and a tag, so the loss of one of these on the way back shows up.
        GameObject* const ship = Create("Ship", { "Transform", "BoxCollider" });
        Live<Transform>(ship)->m_position = MathLib::ZVector3(1.0f, 2.0f, 3.0f);
        GameObject* const wing = Create("Wing", { "Transform", "SphereCollider" });
        wing->SetParent(ship->id);
        Live<SphereCollider>(wing)->isTrigger = true;
        GameObject* const rock = Create("Rock", { "Transform", "BoxCollider" });
        rock->tag = "Obstacle";
        for (GameObject* const object : { ship, wing, rock })
        {
            Collider* const box = Live<BoxCollider>(object);
            Collider* const sphere = Live<SphereCollider>(object);
            (box != nullptr ? box : sphere)->AddToPhysics();
        }
        // The id is kept and not the pointer, because Stop may bring the ship back as another
        // object.
        shipID = ship->id;
        factory->CopyScene(expected.objects, expected.components, factory->GetGameObjectMap(),
                           factory->GetComponentMap(), expected.families, factory->GetFamilyIDList());
        // A failed ASSERT leaves this function but not the test that called it.
        ASSERT_TRUE(factory->SaveScene("AtPlay", false));
    }

    // The file without its scene-key counter line: keys that the game gave
    // out while it played stay given out.
    std::string SceneFile(const std::string& sceneName) const
    {
        // A file that cannot be opened gives an empty text. ExpectSavedAsAtPlay checks for that,
        // as two missing files would compare equal.
        std::ifstream in(workFolder / "Scenes" / (sceneName + ".txt"));
        std::string text;
        std::string line;
        while (std::getline(in, line))
        {
            // Searching backwards from position 0 can match only at the start of the line.
            if (line.rfind("currentSceneID:", 0) != 0)
            {
                text += line + '\n';
            }
        }
        return text;
    }

    // The scene file written now is the one written at Play.
    void ExpectSavedAsAtPlay()
    {
        ASSERT_TRUE(factory->SaveScene("AfterStop", false));
        EXPECT_FALSE(SceneFile("AtPlay").empty());
        EXPECT_TRUE(SceneFile("AfterStop") == SceneFile("AtPlay")) << SceneFile("AfterStop");
    }

    GameObject* Create(const std::string& name, const std::vector<std::string>& classes)
    {
        GameObject* const object = factory->CreateGameObject(name, false);
        for (const std::string& className : classes)
        {
            factory->AddComponent(object, className, false);
        }
        return object;
    }

    template<typename T>
    static T* Live(GameObject* object)
    {
        // Looks among the live components alone, so an object of the expected copy must not be
        // passed in.
        return object->GetComponent<T>(&GetFactory()->GetComponentMap());
    }

    // What a game does with the scene while it plays.
    void PlayWithTheScene()
    {
        GameObject* const ship = factory->GetGameObjectByID(shipID);
        ASSERT_NE(ship, nullptr);
        // The changes differ in kind: a value, an added component, a removed object and a new
        // object with its collider in physics.
        Live<Transform>(ship)->m_position = MathLib::ZVector3(9.0f, 9.0f, 9.0f);
        factory->AddComponent(ship, "Rigidbody", false);
        factory->FindGameObject("Rock")->Destroy();
        GameObject* const bullet = Create("Bullet", { "Transform", "BoxCollider" });
        Live<BoxCollider>(bullet)->AddToPhysics();
        // Applies what is still pending, so the changes are in the scene before the test goes on.
        factory->FlushPendingChanges();
    }

    // The live scene holds the expected one's objects under the same keys,
    // with the same fields and component values, each collider in physics
    // once and nothing else there.
    void ExpectSceneAsExpected()
    {
        GameObjectMap& live = factory->GetGameObjectMap();
        ComponentMap& liveComponents = factory->GetComponentMap();
        // The number of names has to be compared first: operator[] below adds an empty group for a
        // missing name and would change the count.
        ASSERT_EQ(live.size(), expected.objects.size());
        EXPECT_EQ(factory->GetFamilyIDList(), expected.families);
        std::size_t colliders = 0;
        for (GameObjectMap::value_type& group : expected.objects)
        {
            ASSERT_EQ(live[group.first].size(), group.second.size()) << group.first;
            for (GameObjectGroup::value_type& entry : group.second)
            {
                SCOPED_TRACE(group.first);
                GameObject* const want = entry.second;
                // Looked up by the expected object's key, so an object that came back under
                // another id gives null and ends the check.
                GameObject* const have = live[group.first][entry.first];
                ASSERT_NE(have, nullptr);
                EXPECT_EQ(factory->GetGameObjectByID(entry.first), have);
                EXPECT_EQ(*factory->GetGameObjectHandleByID(entry.first), have);
                EXPECT_EQ(have->id, want->id);
                EXPECT_EQ(have->name, want->name);
                EXPECT_EQ(have->sceneID, want->sceneID);
                EXPECT_EQ(have->tag, want->tag);
                EXPECT_EQ(have->isActive, want->isActive);
                EXPECT_EQ(have->parentID, want->parentID);
                EXPECT_EQ(have->childrenID, want->childrenID);
                EXPECT_EQ(have->familyID, want->familyID);
                ASSERT_EQ(have->components, want->components);
                for (const auto& listed : want->components)
                {
                    SCOPED_TRACE(listed.first);
                    Component* const haveComponent = have->GetComponent(listed.first, &liveComponents);
                    Component* const wantComponent = want->GetComponent(listed.first, &expected.components);
                    ASSERT_NE(haveComponent, nullptr);
                    // A component that still named the copy or the played object as its owner
                    // would pass the value checks below.
                    EXPECT_EQ(haveComponent->owner, have);
                    // Walks the variables that the component itself lists, so a new one is covered
                    // without a change here.
                    for (VarMap::value_type& variable : wantComponent->varMap)
                    {
                        EXPECT_TRUE(haveComponent->varMap[variable.first].second.ValueEquals(variable.second.second))
                            << variable.first;
                    }
                    Collider* const collider = dynamic_cast<Collider*>(haveComponent);
                    if (collider != nullptr)
                    {
                        EXPECT_EQ(TimesInPhysics(collider), 1);
                        ++colliders;
                    }
                }
            }
        }
        const PhysicsSystem& physics = PhysicsSystem::GetInstance();
        // Each expected collider was found once, so equal totals leave no room for a stray one;
        // after BuildScene there are 3.
        EXPECT_EQ(physics.colliderList.size() + physics.playerOnlyList.size(), colliders);
    }

    // The backup stores hold nothing when a swap brings nothing.
    void ExpectNoBackup()
    {
        // The first swap makes the backup the live pair to look at and the second undoes it. The
        // checks wait until then, so the scene is back in place whatever they find.
        factory->SwapLiveAndBackup();
        std::size_t components = 0;
        for (const ComponentMap::value_type& group : factory->GetComponentMap())
        {
            // Counts inside the groups, as a class name with an empty group may stay in the map.
            components += group.second.size();
        }
        const bool noObjects = factory->GetGameObjectMap().empty();
        factory->SwapLiveAndBackup();
        EXPECT_TRUE(noObjects);
        EXPECT_EQ(components, 0u);
    }

    Interface::FactoryInterface* factory = GetFactory();
    Editor                       editor{ true };
    SceneCopy                    expected;
    int                          shipID = -1;
    std::filesystem::path        startFolder;
    std::filesystem::path        workFolder;
};

TEST_F(PlayStopTest, PlayThenStopGivesBackTheSceneAsItWas)
{
    BuildScene();
    testing::internal::CaptureStdout();
    editor.Play();
    const std::string started = testing::internal::GetCapturedStdout();
    // Play may print this line and nothing else, while the output of Stop is only searched for its
    // own line.
    EXPECT_EQ(started, "start\n");
    EXPECT_EQ(factory->GetPlayState(), 1);
    EXPECT_EQ(CurrentPlayState(), Starting);
    EXPECT_EQ(editor.sceneNameAtPlay, factory->GetCurrentSceneName());

    PlayWithTheScene();
    // No frame runs in this test, so the step from Starting to Playing is made by hand.
    CurrentPlayState() = Playing;
    PauseMenuSystem::GetInstance().paused = true;

    testing::internal::CaptureStdout();
    editor.Stop();
    const std::string stopped = testing::internal::GetCapturedStdout();
    EXPECT_NE(stopped.find("stop\n"), std::string::npos);
    EXPECT_EQ(factory->GetPlayState(), 0);
    EXPECT_EQ(CurrentPlayState(), Stopped);
    EXPECT_FALSE(PauseMenuSystem::GetInstance().paused);
    ExpectSceneAsExpected();
    ExpectNoBackup();
    ExpectSavedAsAtPlay();
    // Groups are keyed by object name, so the bullet's name has to go along with the bullet.
    EXPECT_FALSE(factory->GetGameObjectMap().count("Bullet"));
}

TEST_F(PlayStopTest, StopAfterPlayFromPausedRestoresTheFirstBackup)
{
    BuildScene();
    editor.Play();
    CurrentPlayState() = Playing;
    editor.Pause();
    // The factory's number goes with the state: 0 when stopped, 1 from Play on and 2 when paused.
    EXPECT_EQ(factory->GetPlayState(), 2);
    EXPECT_EQ(CurrentPlayState(), Paused);
    // The scene changes before the second Play, so a backup taken at that point would hold the
    // changed scene and fail the checks below.
    PlayWithTheScene();
    editor.Play();
    EXPECT_EQ(CurrentPlayState(), Playing);
    EXPECT_EQ(factory->GetPlayState(), 1);

    editor.Stop();
    ExpectSceneAsExpected();
    ExpectNoBackup();
    ExpectSavedAsAtPlay();
}

// Without the backup of a Play from stopped, a Stop must not swap the edited
// scene for an empty one.
TEST_F(PlayStopTest, PauseWhileStoppedThenStopKeepsTheEditedScene)
{
    BuildScene();
    // The pointer tells more than the values: after a swap for a copy, the ship would be another
    // object with equal fields.
    GameObject* const ship = factory->GetGameObjectByID(shipID);
    editor.Pause();
    EXPECT_EQ(CurrentPlayState(), Paused);
    editor.Play();
    EXPECT_EQ(CurrentPlayState(), Playing);
    editor.Stop();

    EXPECT_EQ(CurrentPlayState(), Stopped);
    EXPECT_EQ(factory->GetPlayState(), 0);
    EXPECT_EQ(factory->GetGameObjectByID(shipID), ship);
    ExpectSceneAsExpected();
    ExpectSavedAsAtPlay();
}

// The editor's camera as the frame's keys would have left it.
Camera EditorCamera()
{
    Camera camera = MakeDefaultCamera(40, 30);
    // Position and planes differ from those of the scene camera in the test, (1, 2, 3) and 0.5, so
    // the two cannot be mistaken.
    camera.Position = MathLib::ZVector3(7.0f, 8.0f, 9.0f);
    camera.nearPlane = 0.3f;
    camera.farPlane = 500.0f;
    return camera;
}

void ExpectPose(const Camera& have, const Camera& want)
{
    // Compared exactly, since the camera is meant to be saved and put back, not worked out again.
    EXPECT_EQ(have.Position, want.Position);
    EXPECT_EQ(have.Front, want.Front);
    EXPECT_EQ(have.Up, want.Up);
    EXPECT_EQ(have.nearPlane, want.nearPlane);
    EXPECT_EQ(have.farPlane, want.farPlane);
}

struct PlayEnding
{
    const char* name;
    void        (*end)(Editor& editor);
};

// Adds the way of ending play as a parameter to the same fixture, so one test body runs for each
// ending.
class PlayCameraTest : public PlayStopTest, public ::testing::WithParamInterface<PlayEnding>
{
};

// Play shows the scene camera and the renderer keeps following it; the end
// of play, by Stop or by a crash's recovery, brings the editor camera back.
TEST_P(PlayCameraTest, PlayFollowsTheSceneCameraAndItsEndBringsTheEditorCameraBack)
{
    BuildScene();
    graphics& renderer = graphics::GetInstance();
    const Camera editorCamera = EditorCamera();
    renderer.camera = editorCamera;
    renderer.followSceneCamera = false;
    // Made after BuildScene took its copy, so the expected scene has no camera and this test does
    // not compare scenes.
    GameObject* const eye = Create("Camera", { "Transform", "CameraComponent" });
    Transform* const place = Live<Transform>(eye);
    place->m_position = MathLib::ZVector3(1.0f, 2.0f, 3.0f);
    place->m_rotationAxis = MathLib::ZVector3(0.0f, 90.0f, 0.0f);
    place->m_scale = MathLib::ZVector3(1.0f, 1.0f, 1.0f);
    place->ApplyTRS();
    Live<CameraComponent>(eye)->nearPlane = 0.5f;

    editor.Play();
    EXPECT_FALSE(editor.editorCameraActive);
    EXPECT_TRUE(renderer.followSceneCamera);
    ExpectPose(editor.savedEditorCamera, editorCamera);
    EXPECT_EQ(renderer.camera.Position, MathLib::ZVector3(1.0f, 2.0f, 3.0f));
    // A camera that looks down -z looks along -x once turned 90 degrees about y.
    EXPECT_NEAR(renderer.camera.Front.x, -1.0f, 1e-5f);
    // The object form takes no planes; the frame's follow-up takes them.
    EXPECT_EQ(renderer.camera.nearPlane, editorCamera.nearPlane);
    CurrentPlayState() = Playing;
    // Play leaves this object in the live scene, so the old pointer still moves the camera that
    // the renderer has to follow.
    place->m_position = MathLib::ZVector3(4.0f, 5.0f, 6.0f);
    place->m_matrixValid = false;
    place->ApplyTRS();
    renderer.Render(0.0f);
    EXPECT_EQ(renderer.camera.Position, MathLib::ZVector3(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(renderer.camera.nearPlane, 0.5f);

    GetParam().end(editor);
    EXPECT_TRUE(editor.editorCameraActive);
    EXPECT_FALSE(renderer.followSceneCamera);
    // The played scene is gone by now, and a pointer kept here would lead to its camera.
    EXPECT_EQ(editor.sceneCamera, nullptr);
    ExpectPose(renderer.camera, editorCamera);
}

// The name ends the test's own name, so it has to be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Endings, PlayCameraTest, ::testing::Values(
    PlayEnding{ "Stop", [](Editor& editor) { editor.Stop(); } },
    PlayEnding{ "Recovery", [](Editor& editor) { editor.RecoverFromException(); } }),
    [](const ::testing::TestParamInfo<PlayEnding>& info) { return std::string(info.param.name); });

// Without a scene camera neither Play nor Stop touches the render camera.
TEST_F(PlayStopTest, PlayAndStopWithoutASceneCameraLeaveTheEditorCamera)
{
    BuildScene();
    graphics& renderer = graphics::GetInstance();
    const Camera editorCamera = EditorCamera();
    renderer.camera = editorCamera;
    renderer.followSceneCamera = false;
    editor.Play();
    EXPECT_TRUE(editor.editorCameraActive);
    EXPECT_FALSE(renderer.followSceneCamera);
    editor.Stop();
    EXPECT_TRUE(editor.editorCameraActive);
    ExpectPose(renderer.camera, editorCamera);
}

TEST_F(PlayStopTest, StopPutsBackTheSceneNameOfPlay)
{
    Interface::Factory* const concrete = Interface::Factory::GetInstance();
    const std::string before = factory->GetCurrentSceneName();
    concrete->SetCurrentSceneName("Level1S0");
    editor.Play();
    concrete->SetCurrentSceneName("Level2");
    editor.Stop();
    EXPECT_EQ(factory->GetCurrentSceneName(), "Level1S0");
    // The factory outlives the test, so the name it had is put back.
    concrete->SetCurrentSceneName(before);
}

TEST_F(PlayStopTest, StopWhileStoppedDoesNothing)
{
    BuildScene();
    GameObject* const ship = factory->GetGameObjectByID(shipID);
    testing::internal::CaptureStdout();
    editor.Stop();
    // No output and the same ship afterwards show that nothing was announced or swapped.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(factory->GetGameObjectByID(shipID), ship);
}

TEST_F(PlayStopTest, RecoveryDuringPlayRestoresTheSceneAndLeavesThePauseMenu)
{
    BuildScene();
    editor.Play();
    CurrentPlayState() = Playing;
    PlayWithTheScene();
    PauseMenuSystem::GetInstance().paused = true;
    // Puts something in the log, so that finding it empty means recovery cleared it.
    editor.console.AddLog("%s", "before the crash");

    editor.RecoverFromException();

    EXPECT_EQ(CurrentPlayState(), Stopped);
    EXPECT_EQ(factory->GetPlayState(), 0);
    EXPECT_TRUE(editor.console.items.empty());
    // Unlike Stop, recovery leaves the menu paused; the next line clears it by hand for the tests
    // that follow.
    EXPECT_TRUE(PauseMenuSystem::GetInstance().paused);
    PauseMenuSystem::GetInstance().paused = false;
    ExpectSceneAsExpected();
    ExpectNoBackup();
    ExpectSavedAsAtPlay();
    // The file that recovery writes has to hold the scene as it was at Play, not as it was at the
    // crash.
    EXPECT_TRUE(SceneFile("_BackUpScene") == SceneFile("AtPlay"));
}

} // namespace
