#pragma once

#include "runtime/FactoryInterface.h"
#include "runtime/UndoState.h"

#include <list>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class FactoryTestAccess;
class UndoTest;

namespace Interface
{

// Engine-wide counters kept outside the factory object.
extern int objectCounter;     // next object id
extern int componentCounter;  // next component id
extern int undoTrimOffset;    // lowered each time the oldest snapshot is dropped
// Raised after every change that can delete, move or re-file an object or a
// component of the live store, or change an object's component list. Caches
// of pointers into the store are good only while it holds their value. Code
// that writes the stores through their references raises it too.
extern unsigned long long storeGeneration;
// The raises of storeGeneration by end-of-frame flushes that deleted nothing,
// erased no group and changed no scene.
extern unsigned long long quietStoreRaises;
// Moves with every raise of storeGeneration but those quiet flushes: only
// when an object or a component of the stores is made, deleted or re-filed,
// or the stores are swapped, restored or reloaded. What was found by id or by
// class name, and pointers to it, hold while it keeps its value.
inline unsigned long long StoreLayoutGeneration()
{
    return storeGeneration - quietStoreRaises;
}

// The hub of objects, components, prototypes, prefabs, materials and scenes.
// Everything runs on the main thread.
class Factory : public FactoryInterface
{
public:
    // A dlopen handle of a loaded behaviours-library copy.
    using LibraryHandle = void*;
    // A loaded copy with the number its file carries.
    struct LoadedLibrary
    {
        LibraryHandle handle = nullptr;
        int           number = 0;
    };

    static Factory* GetInstance();

    Factory(const Factory&) = delete;
    Factory& operator=(const Factory&) = delete;

    ~Factory() override;
    void                      RegisterCoreComponents() override;
    bool                      Init() override;
    void                      FlushPendingChanges() override;
    GameObjectMap&            GetGameObjectMap() override;
    GameObject*               SavePrefab(const std::string& prefabName, GameObject* source) override;
    MaterialComponent*        SaveMaterial(const std::string& materialName, MaterialComponent* source) override;
    bool                      ApplyChangesToInstances(GameObject* prefab) override;
    bool                      ApplyChangesToPrefab(GameObject* instance) override;
    bool                      LoadScene(const std::string& sceneName) override;
    bool&                     GetSceneLoadedFlag() override;
    bool                      SaveScene(const std::string& sceneName, bool makeCurrent) override;
    void                      WriteComponentBlock(Component* component, std::ostream& out) override;
    Component*                CloneComponent(GameObject* owner, Component* source, ComponentMap& destination,
                                             ComponentMap& unused, bool newID) override;
    ComponentMap&             GetComponentMap() override;
    ComponentMap&             GetPrefabComponentMap() override;
    PrefabMap&                GetPrefabMap() override;
    MaterialMap&              GetMaterialMap() override;
    std::string               GetCurrentSceneName() override;
    std::vector<int>&         GetFamilyIDList() override;
    GameObject*               GetGameObjectByID(const int& id) override;
    GameObject**              GetGameObjectHandleByID(const int& id) override;
    GameObject*               GetGameObjectBySceneID(const std::string& sceneID) override;
    GameObject*               GetGameObjectByNameIDPair(const std::pair<std::string, int>& nameID) override;
    bool&                     GetHierarchyChangedFlag() override;
    bool                      RecompileScripts(bool all) override;
    int                       PushUndoState(int unused) override;
    int                       Undo() override;
    int                       Redo() override;
    void                      BackupScene() override;
    void                      CopyScene(GameObjectMap& destinationObjects, ComponentMap& destinationComponents,
                                        const GameObjectMap& sourceObjects, const ComponentMap& sourceComponents,
                                        std::vector<int>& destinationFamilyIDs,
                                        const std::vector<int>& sourceFamilyIDs) override;
    void                      DestroyAllGameObjects(GameObjectMap& objects, ComponentMap& components) override;
    GameObject*               FindGameObject(const std::string_view& name) override;
    GameObject**              FindGameObjectHandle(const std::string_view& name) override;
    std::vector<GameObject*>  FindGameObjects(const std::string_view& name) override;
    GameObject*               FindGameObjectWithTag(const std::string_view& tag) override;
    std::vector<GameObject*>  FindGameObjectsWithTag(const std::string_view& tag) override;
    std::vector<GameObject**> FindGameObjectHandlesWithTag(const std::string_view& tag) override;
    GameObject**              FindGameObjectHandleWithTag(const std::string_view& tag) override;
    std::vector<GameObject*>  FindGameObjectsWithComponent(const std::string_view& className) override;
    Component*                AddComponent(GameObject* object, const std::string& className, bool toPrefab) override;
    void                      RemoveComponent(GameObject* object, const std::string& className,
                                              bool fromPrefab) override;
    GameObject*               CreateGameObject(const std::string& name, bool unused) override;
    GameObject*               InstantiatePrefab(const std::string_view& prefabName) override;
    GameObject**              InstantiatePrefabHandle(const std::string& prefabName) override;
    GameObject*               DuplicateGameObject(GameObject* source, GameObjectMap& unused, ComponentMap& components,
                                                  bool asChild) override;
    bool                      ChangeScene(const std::string& sceneName) override;
    std::ostream&             PrintObjectCount() override;
    bool                      IsRecompiling() override;
    std::vector<std::string>& GetChangedClasses() override;
    ClassDataMap&             GetOldPrototypes() override;
    std::vector<Component*>&  GetLateStartList() override;
    bool                      AddToLateStartList(Component* component) override;
    int&                      GetPlayState() override;
    void                      PushLogMessage(const std::string& message) override;
    void                      ResetLogMessages() override;
    std::vector<std::string>& GetLogMessages() override;
    void                      ClearLogMessages() override;
    void                      ClearDeletedPtrs() override;
    void                      ReassignDeletedPtrs() override;
    GameObjectGroup::iterator DestroyGameObject(GameObject* object, GameObjectMap* objects, ComponentMap* components,
                                                int unused) override;
    PrefabMap::iterator       DestroyPrefab(GameObject* prefab, PrefabMap* prefabs,
                                            ComponentMap* prefabComponents) override;
    void                      SwapLiveAndBackup() override;
    int&                      GetObjectCounter() override;
    void                      SetComponentVariableFromText(Component* component, const std::vector<std::string>& line,
                                                           bool deferLinks) override;
    void                      SetGameObjectVariableFromText(GameObject* object,
                                                            const std::vector<std::string>& line) override;
    void                      ResolveGameObjectLinks() override;
    void                      LoadResourceFolder(const std::string& folderName, const std::string& rootName) override;
    bool                      ReadPrefab(std::ifstream& in) override;
    bool                      SwapReloadedBehaviours(void* unused, bool reload, bool selected) override;

    // Attaches the objects that a scene load read with children to those
    // children, by scene id.
    void                      ResolveParentLinks();
    // Frees the id-table nodes that loads and clearing retired. Only for a
    // caller that holds no handle taken before (a batch tool, the fuzzer):
    // such handles would dangle.
    void                      ReleaseRetiredIdEntries();
    // The block of one object with its component blocks: the scene form
    // keys the object and its children with the current scene name.
    void                      WriteGameObjectBlock(GameObject* object, std::ostream& out);
    // The prefab form: the children are saved as prefabs of their own
    // (SavePrefabChildren) and listed by name; returns those names in order.
    // Components come from the prefab component store.
    std::vector<std::string>  WritePrefabGameObjectBlock(GameObject* object, std::ostream& out);
    // Saves the children of a template being written as prefabs of their
    // own, <prefabName>_child<n>, n counting the saved ones; returns their
    // names. A template copied from another template takes that template's
    // child templates (named in its pending child scene ids), any other one
    // the live objects of its children ids.
    std::vector<std::string>  SavePrefabChildren(GameObject* prefab);
    // Reads one material, positioned after the line that named it.
    bool                      ReadMaterial(std::ifstream& in);
    // Reads the prefabs and materials of one file, as the start-up walk of
    // their folders does; a fault is reported with the file and line.
    void                      ReadResourceFile(const std::string& path);
    // The folder that resource files of the root name live in: the one
    // redirected to, else what GetResourceDirectory finds. An empty folder
    // drops the redirect.
    std::string               ResourceFolder(const std::string& rootName) const;
    // The same into folder; false when none was found ("NULL"), said on
    // standard output with the operation unless it is null.
    bool                      FindResourceFolder(const std::string& rootName, const char* operation,
                                                 std::string& folder) const;
    void                      RedirectResourceFolder(const std::string& rootName, const std::string& folder);
    // The same for the root "Resources".
    std::string               GetResourcesFolder() const;
    void                      SetResourcesFolder(const std::string& folder);
    // The behaviours-library copies loaded so far and not unloaded, in load order.
    const std::vector<LoadedLibrary>& GetLoadedLibraries() const;
    // Takes a collider out of physics; any other component is left alone.
    // Registrars pass every new prototype through it.
    static void               CheckAndRemoveFromPhysics(Component* component);
    // Deep copies for snapshots, backups and prefab saving. CopyGameObject
    // and CopyPrefabs keep component ids; CopyToPrefab clones the source's
    // components (from the prefab store when fromPrefabStore is set, else
    // the live one) into the prefab component store with new ids.
    void                      CopyGameObject(GameObject* destination, ComponentMap& destinationComponents,
                                             GameObject* source, ComponentMap& sourceComponents);
    void                      CopyToPrefab(GameObject* destination, GameObject* source, bool fromPrefabStore);
    // The editor's Stop puts back the name a scene change during play replaced.
    void                      SetCurrentSceneName(const std::string& sceneName);
    void                      CopyPrefabs(PrefabMap& destinationPrefabs, ComponentMap& destinationPrefabComponents,
                                          const PrefabMap& sourcePrefabs, const ComponentMap& sourcePrefabComponents);

private:
    friend FactoryInterface* ::GetFactory();
    // Tests start from a factory whose counters and scene are fresh.
    friend class ::FactoryTestAccess;
    // Snapshot tests start from an empty undo list and empty backups.
    friend class ::UndoTest;

    // Where the first live object of an id, in store order, is filed.
    struct IdIndexEntry
    {
        std::string group;
        GameObject* object = nullptr;
    };

    Factory() = default;

    // Live objects by id, found without walking the store once found. The
    // first match of a walk is remembered and confirmed against the store on
    // every later use; a walk that finds nothing is final until the store's
    // layout moves.
    GameObject*               FindLiveByID(int id);
    // Whether some live object has the id; its entry may hold null.
    bool                      IsLiveID(int id);
    bool                      LookUpLiveID(int id, GameObject*& object);
    bool                      ConfirmedIndexEntry(int id, GameObject*& object) const;
    void                      IndexWholeStore();
    // Whether the id was missed since the layout last moved; a moved layout
    // forgets every miss.
    bool                      KnownMiss(int id);
    // A new object, or one gone, may change which object comes first.
    void                      ForgetIndexedID(int id);
    // Every object may have moved, come or gone.
    void                      ForgetAllIndexedIDs();

    // Scene files. A file is read and checked whole into a staged scene
    // before the live scene changes; the read stops at its first fault,
    // reported once with the file and line.
    class SceneReader;
    class SceneBuild;
    struct StagedObject;
    struct StagedScene;
    // Opens, stages, and only then clears the live scene and builds the
    // staged one. With clearAnyway a file that cannot be read or staged
    // leaves the live scene cleared too, as a scene change does.
    bool                      ReplaceLiveScene(const std::string& sceneName, const char* operation, bool clearAnyway);
    // Opens the scene's file, or says why not with the operation.
    bool                      OpenSceneFile(const std::string& sceneName, const char* operation, std::ifstream& in,
                                            std::string& path) const;
    // The clearing that starts a load: only kept objects stay, and the ids
    // given next are above theirs.
    void                      ClearLiveSceneFor(const std::string& sceneName);
    bool                      StageScene(std::ifstream& in, const std::string& path, StagedScene& staged);
    bool                      StageSceneObject(SceneReader& reader, StagedObject& staged);
    // What SetComponentVariableFromText would throw for the line on a
    // component of the prototype's class, tried on a scratch value.
    static void               CheckComponentVariableText(Component* prototype, const std::vector<std::string>& line);
    bool                      BuildStagedScene(const StagedScene& staged);
    bool                      BuildSceneObject(const StagedObject& staged, SceneBuild& build);
    // The object being built when the building stopped is taken apart again.
    void                      DiscardUnfiledObject(SceneBuild& build);
    void                      KeepFamiliesOfKeptObjects();
    std::unordered_map<std::string, std::vector<GameObject*>> IndexLiveSceneIDs() const;
    void                      WriteComponentBlocks(const GameObject* object, const ComponentMap& store,
                                                   std::ostream& out);
    void                      InitLiveComponents();

    // Shared by InstantiatePrefab and InstantiatePrefabHandle, which differ
    // in the order of their steps.
    GameObject*               InstantiateTemplate(const std::string& prefabName, bool componentsFirst);
    void                      CloneTemplateTransform(GameObject* instance, GameObject* prefab);
    void                      CloneTemplateComponents(GameObject* instance, GameObject* prefab);
    void                      InstantiateTemplateChildren(GameObject* instance, GameObject* prefab,
                                                          bool componentsFirst);
    static void               CopyTemplateFields(GameObject* instance, const GameObject* prefab);
    // The prototype registered under the class name; null, after one
    // message, when there is none.
    static Component*         MakeFromPrototype(const std::string& className, const char* operation);
    void                      InitIfPresent(GameObject* object, const std::string& className);
    // The late-start list must not keep a component that is deleted.
    void                      ForgetLateStart(const Component* component);

    // Every entry leaves the id table, but its node lives on holding null, so
    // a handle taken before reads empty instead of dangling or reading a later
    // object that receives the same id.
    void                      RetireIdTable();

    // The readers of one prefab or material block: empty, or what stopped
    // them. nameLine is the line of the "prefabName" or "materialName" line.
    std::string               ReadPrefabBlock(std::istream& in, GameObject* prefab, int& nameLine);
    std::string               ReadMaterialBlock(std::istream& in, MaterialComponent* material, int& nameLine);
    // A template that is not stored, with the components made for it.
    void                      DiscardPrefab(GameObject* prefab);

    // The teardown, run once while the services it uses still exist.
    static bool               RegisterTeardown();
    static void               RunTeardown();
    void                      Teardown();
    void                      DeleteComponents(ComponentMap& components);
    void                      DeleteObjects(GameObjectMap& objects);
    void                      DeleteUndoCopies();
    // Deletes every copy a snapshot holds; the emptied maps stay.
    void                      DeleteSnapshotCopies(UndoState& snapshot);
    void                      DestroyAllPrefabs(PrefabMap& prefabs, ComponentMap& prefabComponents);
    // Undo's and Redo's work once the snapshot is chosen.
    void                      RestoreSnapshot(const UndoState& snapshot);
    // Prefab propagation: the snapshot of the current state (back = 0) or
    // one before it, null when there is none.
    const UndoState*          SnapshotBefore(int back) const;
    void                      RemoveComponentsNotIn(GameObject* object, const GameObject* prefab);
    void                      TakeInstanceIntoTemplate(GameObject* instance, GameObject* prefab);
    void                      CarryTemplateInto(GameObject* object, GameObject* prefab, const UndoState& newest);
    void                      UnloadLibraryCopies();
    // A copy stays loaded while a prototype or any stored instance runs its code.
    bool                      CopyInUse(LibraryHandle copy);
    void                      SwapLiveInstances(const std::string& className, Component* oldPrototype,
                                                Component* newPrototype);
    static void               StartCleanUpProgram();

    int                                                  playState = 0;
    GameObjectMap                                        gameObjectMap;
    GameObjectMap                                        backupGameObjectMap;
    MaterialMap                                          materialMap;
    std::vector<int>                                     familyIDList;
    std::vector<int>                                     backupFamilyIDList;
    std::vector<std::string>                             logMessages;
    IdTable                                              idTable;
    bool                                                 sceneLoaded = false;
    bool                                                 hierarchyChanged = false;
    bool                                                 reloadFlag = false;
    bool                                                 recompiling = false;
    std::vector<std::string>                             changedClasses;
    std::vector<std::string>                             allChangedClasses;
    ClassDataMap                                         oldPrototypes;
    std::vector<LoadedLibrary>                           loadedLibraries;
    PrefabMap                                            prefabMap;
    ComponentMap                                         prefabComponentMap;
    ComponentMap                                         componentMap;
    ComponentMap                                         backupComponentMap;
    int                                                  sceneKeyCounter = 0;
    std::string                                          currentSceneName = "Default";
    std::string                                          pendingSceneName;
    std::list<UndoState>                                 undoList;
    int                                                  undoIndex = -1;
    int                                                  lastUndoIndex = -1;
    int                                                  buildCount = 0;
    int                                                  keptObjectCount = 0;
    std::vector<Component*>                              lateStartList;
    std::map<std::vector<GameObject*>*, std::vector<std::string>> pendingObjectLinks;
    std::vector<GameObject*>                             pendingParentLinks;
    // Root name to folder, for ResourceFolder.
    std::map<std::string, std::string>                   resourceRedirects;

    // Nodes taken out of the id table; released with the factory.
    std::vector<IdTable::node_type>                      retiredIdEntries;
    std::unordered_map<int, IdIndexEntry>                idIndex;
    // Ids that no live object had, asked for under the layout missesLayout.
    std::unordered_set<int>                              missedIDs;
    unsigned long long                                   missesLayout = 0;
    bool                                                 tornDown = false;
};

} // namespace Interface
