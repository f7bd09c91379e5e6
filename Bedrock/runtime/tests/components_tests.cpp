/*
 * Checks what the component classes report about their variables, and a few behaviours of
 * materials, animations and the camera. The reflection test builds a table of expected entries,
 * asks the prototype of each listed class for a fresh instance, and compares that instance's
 * varMap with the table as sets, so order is free but a missing, extra or retyped key fails. The
 * material test works through the texture map of the graphics singleton, which it fills and
 * empties itself. The animation and camera tests need only local objects.
 */
#include "runtime/tests/FactoryFixture.h"

#include "factory/graphics/Graphics.h"
#include "factory/graphics/components/AnimationComponent.h"
#include "factory/graphics/components/MaterialComponent.h"
#include "factory/graphics/components/SpriteComponent.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{

// "key:word" per reflected variable, and the keys the generic panel hides.
struct ClassVariables
{
    // Also the key under which the prototype is looked up in the class data map.
    std::string              className;
    std::vector<std::string> variables;
    // Bare keys without the word part, because the test collects them from the varMap key alone.
    std::set<std::string>    hidden;
};

// The word goes behind the colon: Prefixed("bool", { "enabled", "toDraw" }) gives "enabled:bool"
// and "toDraw:bool".
std::vector<std::string> Prefixed(const std::string& word, const std::vector<std::string>& keys)
{
    std::vector<std::string> entries;
    for (const std::string& key : keys)
    {
        entries.push_back(key + ":" + word);
    }
    return entries;
}

// Flattens one level and keeps the order. It lets a row mix lists made by Prefixed with entries
// written out in full, such as "m_rotation:float".
std::vector<std::string> Joined(const std::vector<std::vector<std::string>>& parts)
{
    std::vector<std::string> all;
    for (const std::vector<std::string>& part : parts)
    {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Shared by the four collider rows, so a flag added here is expected of all four classes.
const std::vector<std::string> cColliderFlags = Prefixed("bool", { "enabled", "isTrigger", "toDraw", "OnlyPlayer" });
// Kept without a word because they serve twice: Prefixed adds the type for the variable list, and
// the bare keys go into the hidden sets.
const std::vector<std::string> cTextureNames = { "m_AlbedoName", "m_AOName",    "m_METName",
                                                 "m_NORMALName", "m_ROUGHName", "m_HEIGHTName" };
// Each key is the matching entry of cTextureNames without its "Name" ending. MaterialComponent
// hides all six, while GraphicsComponent lists its hidden indices one by one and leaves m_HEIGHT
// visible.
const std::vector<std::string> cTextureIndices = { "m_Albedo", "m_AO", "m_MET", "m_NORMAL", "m_ROUGH", "m_HEIGHT" };

// Repeated entries collapse into one, so the comparison depends only on which keys are present.
std::set<std::string> AsSet(const std::vector<std::string>& keys)
{
    return std::set<std::string>(keys.begin(), keys.end());
}

// One row per class: the name, the typed keys, and the keys whose show value must be 0. An empty
// last list means that every variable of the class is shown. Keys may reach into nested members or
// array elements, as in "m_box.u[0]", and a list type is written as "vec|" followed by its element
// type, as in "m_fps:vec|int".
std::vector<ClassVariables> ExpectedVariables()
{
    return {
        { "Transform",
          Joined({ Prefixed("Vector3", { "m_position", "m_rotationAxis", "m_scale", "m_box.m_halfExtents", "m_box.e" }),
                   { "m_rotation:float" } }),
          {} },
        { "Rigidbody",
          Joined({ Prefixed("Vector3", { "torque", "angularVelocity", "angularAcceleration", "velocity", "force",
                                         "freezePos", "freezeRot" }),
                   Prefixed("float", { "linearDamping", "slowDown", "angularDamping", "angularSlowDown", "mass",
                                       "inverseMass", "gravityScale", "restitution", "maxSpeed" }),
                   Prefixed("bool", { "useGravity", "haveElasticCollision", "clampSpeed" }), { "bodyType:int" } }),
          {} },
        { "SphereCollider",
          Joined({ cColliderFlags, Prefixed("Vector3", { "m_sphere.mCenter", "offsetC" }),
                   Prefixed("float", { "m_sphere.mRadius", "radius" }), { "mApplyToParent:bool" } }),
          {} },
        { "BoxCollider",
          Joined({ cColliderFlags,
                   Prefixed("Vector3", { "offsetC", "m_box.c", "m_box.e", "m_box.u[0]", "m_box.u[1]", "m_box.u[2]",
                                         "m_box.m_halfExtents", "m_box.e_scale" }),
                   { "mApplyToParent:bool" } }),
          {} },
        { "MeshCollider",
          Joined({ cColliderFlags, { "isConvex:bool", "sc.mRadius:float" },
                   Prefixed("Vector3", { "bc.c", "bc.e", "bc.u[0]", "bc.u[1]", "bc.u[2]", "sc.mCenter" }) }),
          {} },
        { "CapsuleCollider",
          Joined({ cColliderFlags, Prefixed("Vector3", { "offsetC", "c.start", "c.end" }), { "c.r:float" } }),
          {} },
        { "TextComponent",
          Joined({ Prefixed("bool", { "text_enabled", "m_data.centered", "m_data.glitch" }),
                   Prefixed("float", { "m_data.x_wrap", "m_data.x", "m_data.y", "m_data.scale" }),
                   { "m_data.text:string", "m_data.color:Vector4" } }),
          {} },
        { "MaterialComponent",
          Joined({ Prefixed("string", cTextureNames), Prefixed("int", cTextureIndices), { "materialName:string" },
                   { "m_color:Vector4", "m_uvScale:Vector3", "m_reflectSkyBox:bool", "GammaCorrect:bool" },
                   Prefixed("float", { "m_ao", "m_metalColor", "m_roughColor", "t_color", "t_ao", "t_metal",
                                       "t_rough", "m_ParallaxAmt" }),
                   Prefixed("int", { "m_hasParallax", "m_hasNormal" }) }),
          AsSet(Joined({ cTextureNames, cTextureIndices, { "materialName" } })) },
        { "MeshComponent",
          Joined({ Prefixed("int", { "m_SceneID", "m_MeshEntryID" }), Prefixed("string", { "m_SceneName", "m_EntryName" }),
                   Prefixed("bool", { "m_isInstance", "m_isMain" }) }),
          { "m_SceneID", "m_MeshEntryID" } },
        { "GraphicsComponent",
          Joined({ Prefixed("int", { "m_meshID", "m_parallax" }), Prefixed("int", cTextureIndices),
                   Prefixed("string", cTextureNames), { "m_MeshName:string" },
                   { "m_uvScale:Vector3", "m_color:Vector4" },
                   Prefixed("float", { "m_metalColor", "m_roughColor", "m_ao", "m_heightScale", "t_color", "t_ao",
                                       "t_metal", "t_rough" }) }),
          AsSet(Joined({ cTextureNames, { "m_meshID", "m_Albedo", "m_AO", "m_MET", "m_NORMAL", "m_ROUGH", "m_MeshName" } })) },
        { "JointComponent", { "m_SceneName:string", "m_SceneID:int", "m_JointName:string" }, { "m_SceneName", "m_SceneID" } },
        { "LightComponent",
          Joined({ Prefixed("Vector4", { "m_diffuseIntensity", "m_lookAt", "m_cs" }),
                   Prefixed("int", { "m_lightType", "m_makeVisible" }), Prefixed("float", { "umbra", "penumbra" }),
                   { "m_scale:Vector3" } }),
          {} },
        { "SpriteComponent",
          Joined({ Prefixed("string", { "textureName", "MaskTexture" }),
                   Prefixed("int", { "sliceX", "sliceY", "currentFrame", "startFrame", "endFrame", "X", "Y", "sortOrder" }),
                   Prefixed("bool", { "isPlaying", "playOnce", "bounceBack", "isUI", "billboarded", "fullScreen", "HasMask" }),
                   { "speed:float", "color:Vector4" }, Prefixed("Vector3", { "MaskPosition", "MaskScale" }) }),
          { "MaskTexture" } },
        { "CameraComponent",
          Prefixed("float", { "nearPlane", "farPlane", "fovAngle", "topPlane", "bottomPlane", "rightPlane", "leftPlane" }),
          {} },
        { "TweenComponent",
          { "startPos:Vector3", "endPos:Vector3", "steps:float", "isTweening:bool", "Sequence:int" },
          {} },
        { "AnimationComponent",
          { "m_names:vec|string", "m_fps:vec|int", "m_loops:vec|int", "m_starts:vec|float", "m_ends:vec|float",
            "m_SceneID:int", "m_SceneName:string" },
          { "m_names", "m_fps", "m_loops", "m_starts", "m_ends", "m_SceneID", "m_SceneName" } },
        { "ParticleEmitterComponent",
          Joined({ Prefixed("Vector3", { "Direction", "ScaleDecaySpeed" }), Prefixed("Vector4", { "color", "colorSecondary" }),
                   Prefixed("float", { "EmitRate", "ScaleBegin", "ScaleEnd", "ScaleLifeTime", "LifeTime", "Speed",
                                       "Rotation", "Radius", "colorLifeTime", "timeForSpawn" }),
                   Prefixed("bool", { "ScaleLifeTimeReset", "ScaleUniform", "ScaleUp", "colorLifeTimeReset",
                                      "colorUniform", "isBillBoarded" }),
                   { "TextureName:string" } }),
          {} },
        { "ButtonComponent", { "scriptName:string", "functionName:string" }, {} },
        { "TrailRenderer",
          Joined({ Prefixed("float", { "Particle_Distance", "Width", "StartScale", "EndScale", "Lifetime" }),
                   { "color:vec|Vector4", "TrailCount:int" } }),
          {} },
        { "ButtonBehaviour",
          Joined({ Prefixed("int", { "RollIn_Start", "RollIn_End", "RollIn_BounceBack", "RollIn_PlayOnce",
                                     "Idle_Start", "Idle_End", "Idle_BounceBack", "Idle_PlayOnce",
                                     "Hover_Start", "Hover_End", "Hover_BounceBack", "Hover_PlayOnce",
                                     "Clicked_Start", "Clicked_End", "Clicked_BounceBack", "Clicked_PlayOnce",
                                     "RollOut_Start", "RollOut_End", "RollOut_BounceBack", "RollOut_PlayOnce" }),
                   { "initSeq:string" } }),
          {} },
    };
}

// Scene, prefab and material files read and write these keys and words.
TEST_F(FactoryTest, EveryRegisteredClassReflectsItsVariablesUnderTheirKeys)
{
    // Has to run before the lookups below, which expect a prototype for every row.
    factory.RegisterCoreComponents();
    // The loop follows the table and not the registry, so a newly registered class is checked only
    // once it has a row of its own.
    for (const ClassVariables& expected : ExpectedVariables())
    {
        SCOPED_TRACE(expected.className);
        Component* const prototype = Interface::Factory::GetClassDataMap()[expected.className];
        // A fatal check, because the next line calls through the pointer. It ends the whole test,
        // so the rows after a missing class are not examined.
        ASSERT_NE(prototype, nullptr);
        // The instance belongs to the test and is deleted at the end of the turn; the prototype
        // stays with the factory's map.
        Component* const instance = prototype->GetClass();
        std::set<std::string> actual;
        std::set<std::string> hidden;
        for (const VarMap::value_type& variable : instance->varMap)
        {
            actual.insert(variable.first + ":" + variable.second.first);
            // The type word is held twice, beside the descriptor and inside it, and both copies
            // must agree.
            EXPECT_EQ(variable.second.first, variable.second.second.typeName) << variable.first;
            // A show value of 0 marks a hidden variable; any other value counts as shown.
            if (variable.second.second.show == 0)
            {
                hidden.insert(variable.first);
            }
        }
        // Set equality works in both directions: a variable dropped from the class fails just like
        // one added without a table entry.
        EXPECT_EQ(actual, AsSet(expected.variables));
        EXPECT_EQ(hidden, expected.hidden);
        delete instance;
    }
}

TEST(MaterialComponent, TakesTheDefaultNormalMapWhenItIsLoaded)
{
    // A reference into the singleton, so every assignment below is seen by the materials
    // constructed after it.
    std::map<int, std::string>& textures = graphics::GetInstance().textureNames;
    // The index a material starts with while the map offers no default normal map.
    EXPECT_EQ(MaterialComponent().m_NORMAL, 5);
    // The same name sits at two indices on purpose. The lower one, 12, has to win over 14.
    textures = { { 3, "rock.dds" }, { 12, "default_normal" }, { 14, "default_normal" } };
    EXPECT_EQ(MaterialComponent().m_NORMAL, 12);

    // A name that is not loaded keeps the index read before.
    MaterialComponent material;
    // Init turns names into indices: "rock.dds" is stored at 3, so m_Albedo becomes 3.
    material.m_AlbedoName = "rock.dds";
    material.m_AOName = "missing.dds";
    // Stands for an index that was read earlier. As "missing.dds" is not in the map, Init must
    // leave the 40 alone.
    material.m_AO = 40;
    material.Init();
    EXPECT_EQ(material.m_Albedo, 3);
    EXPECT_EQ(material.m_AO, 40);

    // The texture loader keys files with their ".dds".
    textures = { { 2, "rock.dds" }, { 8, "default_normal.dds" } };
    // The constructor has to accept the name with the file ending too, here at index 8.
    EXPECT_EQ(MaterialComponent().m_NORMAL, 8);
    // The map outlives this test, so it is emptied to keep these entries from reaching later ones.
    textures.clear();
}

TEST(AnimationComponent, StartsWithTheDefaultAnimation)
{
    // Being const, the object shows its state straight after construction; this is also why the
    // index is read with at(), since operator[] could insert.
    const AnimationComponent animation;
    EXPECT_EQ(animation.m_names, std::vector<std::string>{ "default" });
    EXPECT_EQ(animation.m_fps, std::vector<int>{ 24 });
    EXPECT_EQ(animation.m_ends, std::vector<float>{ 30.0f });
    EXPECT_EQ(animation.m_SceneID, 4);
    // The name leads to position 0, the place of the default's values in the lists checked above.
    EXPECT_EQ(animation.animationIndex.at("default"), 0u);
}

TEST(AnimationComponent, StopRewindsToTheCurrentAnimationsStartAndPlayResumes)
{
    AnimationComponent animation;
    // The start frame 57 is what Stop must return to later on.
    animation.CreateAnimation("roll", 57.0f, 61.0f, 0, 24);
    // An unknown name is refused and leaves the current animation unset.
    EXPECT_FALSE(animation.SetCurrentAnimation("missing"));
    EXPECT_EQ(animation.currentAnimation, "");
    ASSERT_TRUE(animation.SetCurrentAnimation("roll"));
    // Frame 59 lies between 57 and 61, and the elapsed time is not zero, so a rewind or a reset by
    // the wrong call would show.
    animation.frameIndex = 59;
    animation.elapsedTime = 0.1f;

    // Pausing only halts playback and keeps the frame.
    animation.Pause();
    EXPECT_FALSE(animation.Playing());
    EXPECT_EQ(animation.frameIndex, 59);
    animation.Play();
    EXPECT_TRUE(animation.Playing());
    EXPECT_EQ(animation.elapsedTime, 0.1f) << "play after a pause resumes";

    // Unlike Pause, Stop goes back to the start frame and drops the elapsed time.
    animation.Stop();
    EXPECT_FALSE(animation.Playing());
    EXPECT_EQ(animation.frameIndex, 57);
    EXPECT_EQ(animation.elapsedTime, 0.0f);
}

// The editor's start-up camera: yaw 225 and pitch -30 look down towards the
// origin from (4, 4, 4).
TEST(Camera, BuildsItsBasisFromYawAndPitch)
{
    Camera camera;
    camera.WorldUp = MathLib::ZVector3(0.0f, 1.0f, 0.0f);
    camera.Yaw = 225.0f;
    camera.Pitch = -30.0f;
    // The basis is derived on this call, so it must follow changes to yaw, pitch or world up.
    camera.UpdateCameraVectors();
    // The horizontal part is scaled by the cosine of the pitch: cos 225 * cos 30 = -0.707107 *
    // 0.866025 = -0.612372. The sine of 225 has the same value, so z matches x, and y is sin -30 =
    // -0.5.
    EXPECT_NEAR(camera.Front.x, -0.612372f, 1e-5f);
    EXPECT_NEAR(camera.Front.y, -0.5f, 1e-5f);
    EXPECT_NEAR(camera.Front.z, -0.612372f, 1e-5f);
    // Front crossed with world up is (-Front.z, 0, Front.x) = (0.612372, 0, -0.612372), which has
    // the expected values once scaled to length one.
    EXPECT_NEAR(camera.Right.x, 0.707107f, 1e-5f);
    EXPECT_NEAR(camera.Right.z, -0.707107f, 1e-5f);
    // Up leans with the pitch, so its y is cos 30.
    EXPECT_NEAR(camera.Up.y, 0.866025f, 1e-5f);
    EXPECT_NEAR(camera.Up.Dot(camera.Front), 0.0f, 1e-6f);

    // Without a world up there is no right vector, and no NaN either.
    camera.WorldUp = MathLib::ZVector3();
    camera.UpdateCameraVectors();
    // A NaN would fail here as well, because it compares unequal to zero.
    EXPECT_EQ(camera.Right.Length(), 0.0f);
    EXPECT_EQ(camera.Up.Length(), 0.0f);
}

} // namespace
