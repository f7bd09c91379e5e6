// Loading and saving a generated scene of 5,000 objects (20,000 components:
// a Transform, a TweenComponent, a LightComponent and a JointComponent each,
// half of the objects children of the other half), against JsonCpp parsing
// and writing the same data as JSON text held in memory. The load builds every
// object; the JSON side only builds its document tree.

#include "Compare.h"

#include "factory/graphics/components/JointComponent.h"
#include "factory/graphics/components/LightComponent.h"
#include "factory/graphics/components/TweenComponent.h"
#include "runtime/Factory.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

#include <json/json.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <system_error>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{

// Roots and children add up to the 5000 that stands in the benchmark names, so a change here means
// renaming those as well.
constexpr int cRoots = 2500;
constexpr int cChildren = 2500;
// Names repeat every 40 objects, so 5,000 objects share them at 125 to a name.
constexpr int cPrefabNames = 40;
const char* const cSceneName = "SceneBench";

// Filled once by MakeFixture and only read afterwards. When error is set, the fields after the
// step that failed stay empty.
struct Fixture
{
    std::string error;      // why the benchmarks cannot run; empty when they can
    std::string sceneText;  // the file SaveScene wrote
    std::string jsonText;   // the same data as JSON
    Json::Value document;   // the parsed JSON, for the writing case
};

MathLib::ZVector3 RandomVector3(std::mt19937& rng, float low, float high)
{
    std::uniform_real_distribution<float> value(low, high);
    return MathLib::ZVector3(value(rng), value(rng), value(rng));
}

MathLib::ZVector4 RandomVector4(std::mt19937& rng)
{
    std::uniform_real_distribution<float> value(0.0f, 1.0f);
    return MathLib::ZVector4(value(rng), value(rng), value(rng), value(rng));
}

// Gives one object its four components. Continuous values are drawn from rng, whose state runs on
// from object to object, while flags, types and ids follow from the index, so adding or moving a
// draw changes the values of every later object.
void FillComponents(Interface::FactoryInterface* factory, GameObject* object, std::mt19937& rng, int index)
{
    Transform* const transform = dynamic_cast<Transform*>(factory->AddComponent(object, "Transform", false));
    transform->m_position = RandomVector3(rng, -50.0f, 50.0f);
    transform->m_rotationAxis = RandomVector3(rng, -1.0f, 1.0f);
    transform->m_scale = RandomVector3(rng, 0.5f, 2.0f);
    transform->m_rotation = std::uniform_real_distribution<float>(-180.0f, 180.0f)(rng);

    TweenComponent* const tween = dynamic_cast<TweenComponent*>(factory->AddComponent(object, "TweenComponent", false));
    tween->startPos = RandomVector3(rng, -10.0f, 10.0f);
    tween->endPos = RandomVector3(rng, -10.0f, 10.0f);
    tween->steps = std::uniform_real_distribution<float>(0.01f, 1.0f)(rng);
    // True for indices 0, 3, 6 and so on, which makes 1,667 of the 5,000 objects.
    tween->isTweening = index % 3 == 0;
    tween->Sequence = index % 7;

    LightComponent* const light = dynamic_cast<LightComponent*>(factory->AddComponent(object, "LightComponent", false));
    light->m_diffuseIntensity = RandomVector4(rng);
    light->m_lookAt = RandomVector4(rng);
    light->m_cs = RandomVector4(rng);
    light->m_scale = RandomVector3(rng, 0.5f, 2.0f);
    light->m_lightType = index % 3;
    light->umbra = std::uniform_real_distribution<float>(30.0f, 90.0f)(rng);
    // The umbra is drawn from 30 to 90, so this stays between 25 and 85 and never turns negative.
    light->penumbra = light->umbra - 5.0f;

    JointComponent* const joint = dynamic_cast<JointComponent*>(factory->AddComponent(object, "JointComponent", false));
    joint->m_JointName = "Joint" + std::to_string(index);
    joint->m_SceneName = cSceneName;
    // Counted from 1, so no joint carries the id 0.
    joint->m_SceneID = index + 1;
}

void BuildScene(Interface::FactoryInterface* factory)
{
    // The fixed seed gives the same scene in every run of one build, which keeps its results
    // comparable.
    std::mt19937 rng(11);
    // Both bounds are included, hence the minus one: the draws run from 0 to 2499.
    std::uniform_int_distribution<int> root(0, cRoots - 1);
    std::vector<GameObject*> objects;
    for (int i = 0; i < cRoots + cChildren; ++i)
    {
        GameObject* const object = factory->CreateGameObject("Prefab" + std::to_string(i % cPrefabNames), false);
        object->tag = i % 5 == 0 ? "Enemy" : "NONE";
        FillComponents(factory, object, rng, i);
        // The first 2,500 objects are roots, so by index 2500 every possible parent is already in
        // the list. Parents are drawn from the roots alone, which keeps the tree one level deep; a
        // root may get several children or none.
        if (i >= cRoots)
        {
            object->SetParent(objects[static_cast<std::size_t>(root(rng))]->id);
        }
        objects.push_back(object);
    }
    factory->ReassignDeletedPtrs();
}

// The map holds groups of objects, so its own size would give the number of groups. The sizes of
// the groups are added up instead.
std::size_t CountLiveObjects(Interface::FactoryInterface* factory)
{
    std::size_t count = 0;
    for (const GameObjectMap::value_type& group : factory->GetGameObjectMap())
    {
        count += group.second.size();
    }
    return count;
}

// Numbers after every ':' of a vector text such as "x:1, y:2, z:3".
Json::Value VectorValue(const std::string& text)
{
    Json::Value numbers(Json::arrayValue);
    // Each number is read from just after its colon, and strtod stops at the comma, so "x:1, y:2,
    // z:3" becomes [1, 2, 3]. A text without a colon gives an empty array.
    for (std::size_t colon = text.find(':'); colon != std::string::npos; colon = text.find(':', colon + 1))
    {
        numbers.append(std::strtod(text.c_str() + colon + 1, nullptr));
    }
    return numbers;
}

// The value of one variable line in its natural JSON type.
Json::Value LineValue(const std::string& type, const std::string& value)
{
    if (type == "int" || type == "long")
    {
        return Json::Value(static_cast<Json::Int64>(std::strtoll(value.c_str(), nullptr, 10)));
    }
    if (type == "float")
    {
        return Json::Value(std::strtod(value.c_str(), nullptr));
    }
    if (type == "bool")
    {
        // Only the exact spelling "True" counts; any other text becomes false.
        return Json::Value(value == "True");
    }
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix
    // and takes in every type whose name begins with "Vector".
    if (type.rfind("Vector", 0) == 0)
    {
        return VectorValue(value);
    }
    // Any type not handled above is kept as a string, so no value is dropped.
    return Json::Value(value);
}

// Cuts "type name:value" at the first blank and the colon after it.
bool CutLine(const std::string& line, std::string& type, std::string& name, std::string& value)
{
    const std::size_t blank = line.find(' ');
    // The search for the colon starts at the blank, and only the first one cuts. "Vector3 pos:x:1,
    // y:2" gives the type "Vector3", the name "pos" and the value "x:1, y:2", with its own colons
    // intact. A line lacking either mark returns false and leaves the outputs alone.
    const std::size_t colon = blank == std::string::npos ? std::string::npos : line.find(':', blank);
    if (colon == std::string::npos)
    {
        return false;
    }
    type = line.substr(0, blank);
    name = line.substr(blank + 1, colon - blank - 1);
    value = line.substr(colon + 1);
    return true;
}

// The scene file's data as one JSON document: the settings, then per object
// its variables and its components with theirs.
Json::Value SceneToJson(const std::string& sceneText)
{
    Json::Value document(Json::objectValue);
    Json::Value& settings = document["settings"];
    Json::Value& objects = document["objects"];
    objects = Json::Value(Json::arrayValue);
    // Points at the place where variable lines are stored: the settings at first, then the current
    // object, then its current component. JsonCpp keeps members in a map, so these pointers stay
    // valid while the document grows.
    Json::Value* variables = &settings;
    // Null until the first object appears, so that no component is added before there is an object
    // to hold it.
    Json::Value* components = nullptr;
    std::istringstream in(sceneText);
    std::string line;
    std::string type;
    std::string name;
    std::string value;
    bool classLineNext = false;
    while (std::getline(in, line))
    {
        if (line == "GameObject:")
        {
            Json::Value& object = objects.append(Json::Value(Json::objectValue));
            variables = &object["variables"];
            components = &object["components"];
            *components = Json::Value(Json::arrayValue);
        }
        else if (line == "---")
        {
            classLineNext = true;
        }
        else if (classLineNext && components != nullptr)
        {
            Json::Value& component = components->append(Json::Value(Json::objectValue));
            // Drops the colon and what follows, so "Transform:" is stored as "Transform".
            component["class"] = line.substr(0, line.find(':'));
            variables = &component["variables"];
            classLineNext = false;
        }
        else if (CutLine(line, type, name, value))
        {
            (*variables)[name] = LineValue(type, value);
        }
    }
    return document;
}

std::string ReadWholeFile(const std::string& path)
{
    // Binary mode leaves the bytes as they are on disk, since the length of this text is later
    // reported as bytes processed. A file that cannot be opened gives an empty string, not an
    // error.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Kept global because a function registered with atexit takes no arguments.
std::string gTemporaryFolder;

void RemoveTemporaryFolder()
{
    // The overload with an error code does not throw on a file system error, which would end the
    // program if it escaped from an exit handler.
    std::error_code ignored;
    fs::remove_all(gTemporaryFolder, ignored);
}

// The scene files go to a temporary folder that the factory's "Resources" is
// redirected to, so the repository's content is never touched.
std::string PrepareResourceTree()
{
    // mkdtemp needs the six X at the end and overwrites them in place with the name it chose, so
    // the string must be writable and holds the real folder only after the call.
    std::string folder = (fs::temp_directory_path() / "orrelune-scene-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr)
    {
        return std::string();
    }
    gTemporaryFolder = folder;
    // Registered only once the folder exists. Exit handlers run in reverse order, so the path, set
    // up before main, is still alive when this one runs.
    std::atexit(RemoveTemporaryFolder);
    const std::string tree = folder + "/Resources";
    fs::create_directories(tree + "/Scenes");
    Interface::Factory* const factory = Interface::Factory::GetInstance();
    factory->RedirectResourceFolder("Resources", tree);
    // Reads the redirection back. If it did not take, the empty result makes MakeFixture stop
    // before anything is saved.
    return factory->ResourceFolder("Resources") == tree ? tree : std::string();
}

// The order is fixed: redirect the folder, build, save, read the text, load it back, then convert
// it to JSON. The first step that fails sets the error and returns.
Fixture MakeFixture()
{
    Fixture fixture;
    const std::string tree = PrepareResourceTree();
    if (tree.empty())
    {
        fixture.error = "cannot make the temporary Resources folder";
        return fixture;
    }
    Interface::FactoryInterface* const factory = GetFactory();
    factory->RegisterCoreComponents();
    BuildScene(factory);
    if (!factory->SaveScene(cSceneName, true))
    {
        fixture.error = "SaveScene does not work yet";
        return fixture;
    }
    fixture.sceneText = ReadWholeFile(tree + "/Scenes/" + cSceneName + ".txt");
    // The count has to be exactly 5,000. A load that kept the built scene beside the new one would
    // reach 10,000 and be turned down here.
    if (!factory->LoadScene(cSceneName) || CountLiveObjects(factory) != cRoots + cChildren)
    {
        fixture.error = "LoadScene does not load the saved scene yet";
        return fixture;
    }
    fixture.document = SceneToJson(fixture.sceneText);
    Json::StreamWriterBuilder writer;
    // Without indentation the JSON carries no line breaks or padding. SaveTheirs uses the same
    // setting, so the length of jsonText is also the size of the file it writes.
    writer["indentation"] = "";
    fixture.jsonText = Json::writeString(writer, fixture.document);
    return fixture;
}

// Built on the first call and kept for the whole run, so whichever benchmark runs first prepares
// it for all. The benchmarks call this before their timing loop. A failure is kept too and not
// tried again.
const Fixture& SharedFixture()
{
    static const Fixture fixture = MakeFixture();
    return fixture;
}

// Marks the benchmark as failed and returns false, upon which the caller has to return before its
// timing loop.
bool Usable(benchmark::State& state, const Fixture& fixture)
{
    if (!fixture.error.empty())
    {
        state.SkipWithError(fixture.error.c_str());
        return false;
    }
    return true;
}

void LoadOurs(benchmark::State& state)
{
    const Fixture& fixture = SharedFixture();
    if (!Usable(state, fixture))
    {
        return;
    }
    Interface::FactoryInterface* const factory = GetFactory();
    for (auto _ : state)
    {
        // Clearing the scene before is not part of reading the next one.
        state.PauseTiming();
        factory->DestroyAllGameObjects(factory->GetGameObjectMap(), factory->GetComponentMap());
        state.ResumeTiming();
        if (!factory->LoadScene(cSceneName))
        {
            state.SkipWithError("LoadScene failed");
            return;
        }
    }
    // Each side counts the bytes of its own format, so the two byte rates rest on different texts;
    // the times are what compares directly.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fixture.sceneText.size()));
    state.counters["objects"] = static_cast<double>(CountLiveObjects(factory));
    state.counters["text_bytes"] = static_cast<double>(fixture.sceneText.size());
}

void LoadTheirs(benchmark::State& state)
{
    const Fixture& fixture = SharedFixture();
    if (!Usable(state, fixture))
    {
        return;
    }
    const Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    const char* const begin = fixture.jsonText.data();
    const char* const end = begin + fixture.jsonText.size();
    for (auto _ : state)
    {
        // A new document in each iteration, so the time covers building the tree and freeing it
        // again. The reader is made once and reused.
        Json::Value document;
        std::string errors;
        if (!reader->parse(begin, end, &document, &errors))
        {
            state.SkipWithError(errors.c_str());
            return;
        }
        // Keeps the compiler from dropping a parse whose result is not used.
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fixture.jsonText.size()));
    state.counters["objects"] = static_cast<double>(fixture.document["objects"].size());
    state.counters["text_bytes"] = static_cast<double>(fixture.jsonText.size());
}

void SaveOurs(benchmark::State& state)
{
    const Fixture& fixture = SharedFixture();
    if (!Usable(state, fixture))
    {
        return;
    }
    // Saves whatever is live: the scene of the last LoadOurs iteration, or the one MakeFixture
    // loaded if that case did not run. Either holds the same 5,000 objects.
    Interface::FactoryInterface* const factory = GetFactory();
    for (auto _ : state)
    {
        if (!factory->SaveScene(cSceneName, false))
        {
            state.SkipWithError("SaveScene failed");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fixture.sceneText.size()));
}

// Writing the document to text and the text to a file, as a save would.
void SaveTheirs(benchmark::State& state)
{
    const Fixture& fixture = SharedFixture();
    if (!Usable(state, fixture))
    {
        return;
    }
    // Written next to the scene file in the redirected folder, so it is removed with it at exit.
    const std::string path =
        Interface::Factory::GetInstance()->ResourceFolder("Resources") + "/Scenes/" + cSceneName + ".json";
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    const std::unique_ptr<Json::StreamWriter> writer(builder.newStreamWriter());
    for (auto _ : state)
    {
        // Opened anew each time and cut to zero length, so opening and closing the file are part
        // of the measured save.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        writer->write(fixture.document, &out);
        // Closed before the check because closing writes out the buffer; an error in that last
        // write would otherwise go unseen.
        out.close();
        if (!out)
        {
            state.SkipWithError("cannot write the JSON file");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fixture.jsonText.size()));
}

// No iteration count is set for these four, so the library picks one for each from the time it
// takes.
BENCHMARK(LoadOurs)->Name("SceneLoad5000/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(LoadTheirs)->Name("SceneLoad5000/theirs")->Unit(benchmark::kMillisecond);
BENCHMARK(SaveOurs)->Name("SceneSave5000/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(SaveTheirs)->Name("SceneSave5000/theirs")->Unit(benchmark::kMillisecond);

} // namespace

ORRELUNE_BENCH_MAIN()
