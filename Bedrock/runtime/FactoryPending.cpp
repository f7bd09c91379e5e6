/*
 * Answers a group of factory operations with a console message and a fixed result: null for
 * pointers, false for bool and -2 for int. The void operations have no result, so the message is
 * their sole sign. Arguments are ignored, and some operations also raise storeGeneration.
 */
#include "runtime/Factory.h"

#include <iostream>

// Operations whose work is not built yet. Each says so and returns a failure
// value, so no caller mistakes it for success. Those that will change the live
// store count as a change already.

namespace
{

// Ends with std::endl, which flushes the stream, so the message is out even if the program stops
// soon after.
void ReportNotBuilt(const char* operation)
{
    std::cout << operation << " is not built yet" << std::endl;
}

} // namespace

namespace Interface
{

GameObject* Factory::SavePrefab(const std::string&, GameObject*)
{
    ReportNotBuilt("SavePrefab");
    return nullptr;
}

MaterialComponent* Factory::SaveMaterial(const std::string&, MaterialComponent*)
{
    ReportNotBuilt("SaveMaterial");
    return nullptr;
}

bool Factory::ApplyChangesToInstances(GameObject*)
{
    // Raised although no object changes here, so code that compares generations will treat the
    // store as changed after this call.
    ++storeGeneration;
    ReportNotBuilt("ApplyChangesToInstances");
    return false;
}

bool Factory::ApplyChangesToPrefab(GameObject*)
{
    ReportNotBuilt("ApplyChangesToPrefab");
    return false;
}

bool Factory::LoadScene(const std::string&)
{
    ++storeGeneration;
    ReportNotBuilt("LoadScene");
    return false;
}

bool Factory::SaveScene(const std::string&, bool)
{
    ReportNotBuilt("SaveScene");
    return false;
}

// The message goes to std::cout and the stream passed in receives nothing, so output built around
// this call lacks the block.
void Factory::WriteComponentBlock(Component*, std::ostream&)
{
    ReportNotBuilt("WriteComponentBlock");
}

bool Factory::RecompileScripts(bool)
{
    ReportNotBuilt("RecompileScripts");
    return false;
}

int Factory::PushUndoState(int)
{
    ReportNotBuilt("PushUndoState");
    // Undo and Redo return the same value, so one test covers all three.
    return -2;
}

int Factory::Undo()
{
    ++storeGeneration;
    ReportNotBuilt("Undo");
    return -2;
}

int Factory::Redo()
{
    ++storeGeneration;
    ReportNotBuilt("Redo");
    return -2;
}

void Factory::BackupScene()
{
    ReportNotBuilt("BackupScene");
}

// The destination maps and family list keep whatever they held before the call.
void Factory::CopyScene(GameObjectMap&, ComponentMap&, const GameObjectMap&, const ComponentMap&, std::vector<int>&,
                        const std::vector<int>&)
{
    ++storeGeneration;
    ReportNotBuilt("CopyScene");
}

void Factory::DestroyAllGameObjects(GameObjectMap&, ComponentMap&)
{
    ++storeGeneration;
    ReportNotBuilt("DestroyAllGameObjects");
}

void Factory::SwapLiveAndBackup()
{
    ++storeGeneration;
    ReportNotBuilt("SwapLiveAndBackup");
}

void Factory::SetComponentVariableFromText(Component*, const std::vector<std::string>&, bool)
{
    ReportNotBuilt("SetComponentVariableFromText");
}

void Factory::SetGameObjectVariableFromText(GameObject*, const std::vector<std::string>&)
{
    ReportNotBuilt("SetGameObjectVariableFromText");
}

void Factory::ResolveGameObjectLinks()
{
    ReportNotBuilt("ResolveGameObjectLinks");
}

void Factory::LoadResourceFolder(const std::string&, const std::string&)
{
    ReportNotBuilt("LoadResourceFolder");
}

// The stream is not read and its position does not move. A loop that reads prefabs until the end
// of the file has to stop on false, or it would never finish.
bool Factory::ReadPrefab(std::ifstream&)
{
    ReportNotBuilt("ReadPrefab");
    return false;
}

bool Factory::SwapReloadedBehaviours(void*, bool, bool)
{
    ++storeGeneration;
    ReportNotBuilt("SwapReloadedBehaviours");
    return false;
}

} // namespace Interface
