/*
 * Declares the abstract interface through which objects, components, templates and scenes are
 * handled; Factory supplies the operations, and GetFactory returns the shared instance. Creation,
 * cloning and direct destruction act at once, while a scene change and objects marked for
 * destruction wait for FlushPendingChanges. Objects refer to their components by class name and
 * id, so an object map is useful only together with the component map its components are filed in.
 * Many getters return references, which lets callers write to the state behind them as well as
 * read it.
 */
#pragma once

#include "runtime/StoreTypes.h"

#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Declared outside the Interface namespace because the allocator is a global type. The name alone
// is enough here, as it is used just as a reference.
class FreeListAllocator;

namespace Interface
{

// What the program and the behaviours library see of the factory. They call
// it through the virtual table compiled from this header, so the order of the
// operations below is fixed: never reorder, insert or remove one.
class FactoryInterface
{
public:
    FactoryInterface() = default;
    FactoryInterface(const FactoryInterface&) = default;
    // Assignment leaves the target as it is. This class has no data members of its own, so there
    // is nothing to copy at this level.
    FactoryInterface& operator=(const FactoryInterface&) { return *this; }

    // The class registry: class name to prototype.
    static ClassDataMap&      GetClassDataMap();
    // The engine's one free-list allocator; the argument is not used.
    static FreeListAllocator& GetAllocator(int);

    // Virtual, so that deleting through a FactoryInterface pointer runs the derived destructor. It
    // takes part in the fixed table order like the operations after it.
    virtual ~FactoryInterface();
    virtual void                      RegisterCoreComponents() = 0;
    virtual bool                      Init() = 0;
    // Pointers to objects that this call destroys are invalid afterwards. Code that keeps an
    // object across a flush needs an id or a handle to find out whether it still exists.
    virtual void                      FlushPendingChanges() = 0;
    // Keyed by name, then by object id. Filing an object through this reference skips the
    // bookkeeping in CreateGameObject, such as ForgetIndexedID, so an id that was looked up in
    // vain before may go on being missed.
    virtual GameObjectMap&            GetGameObjectMap() = 0;
    virtual GameObject*               SavePrefab(const std::string& prefabName, GameObject* source) = 0;
    virtual MaterialComponent*        SaveMaterial(const std::string& materialName, MaterialComponent* source) = 0;
    virtual bool                      ApplyChangesToInstances(GameObject* prefab) = 0;
    virtual bool                      ApplyChangesToPrefab(GameObject* instance) = 0;
    virtual bool                      LoadScene(const std::string& sceneName) = 0;
    // Returned by reference, so a caller can reset the flag after reacting to it.
    // FlushPendingChanges raises sceneLoaded once a pending scene change has been carried out.
    virtual bool&                     GetSceneLoadedFlag() = 0;
    virtual bool                      SaveScene(const std::string& sceneName, bool makeCurrent) = 0;
    virtual void                      WriteComponentBlock(Component* component, std::ostream& out) = 0;
    // Can return null, which the callers in the factory check. The caller must record the clone's
    // componentID in the owner's components map itself, as the instantiation and duplication code
    // does, or destroying the owner will not reach the clone.
    virtual Component*                CloneComponent(GameObject* owner, Component* source, ComponentMap& destination,
                                                     ComponentMap& unused, bool newID) = 0;
    // Keyed by class name, then by component id: an object whose components map holds
    // "BoxCollider" with 12 has its collider in group "BoxCollider" under 12.
    virtual ComponentMap&             GetComponentMap() = 0;
    virtual ComponentMap&             GetPrefabComponentMap() = 0;
    virtual PrefabMap&                GetPrefabMap() = 0;
    virtual MaterialMap&              GetMaterialMap() = 0;
    // Returned by value, so the text a caller holds does not follow a later scene change.
    virtual std::string               GetCurrentSceneName() = 0;
    virtual std::vector<int>&         GetFamilyIDList() = 0;
    virtual GameObject*               GetGameObjectByID(const int& id) = 0;
    virtual GameObject**              GetGameObjectHandleByID(const int& id) = 0;
    virtual GameObject*               GetGameObjectBySceneID(const std::string& sceneID) = 0;
    virtual GameObject*               GetGameObjectByNameIDPair(const std::pair<std::string, int>& nameID) = 0;
    virtual bool&                     GetHierarchyChangedFlag() = 0;
    virtual bool                      RecompileScripts(bool all) = 0;
    virtual int                       PushUndoState(int unused) = 0;
    virtual int                       Undo() = 0;
    virtual int                       Redo() = 0;
    virtual void                      BackupScene() = 0;
    // The maps come in pairs. Objects from one store combined with components from another would
    // resolve their ids to the wrong components or to none.
    virtual void                      CopyScene(GameObjectMap& destinationObjects, ComponentMap& destinationComponents,
                                                const GameObjectMap& sourceObjects, const ComponentMap& sourceComponents,
                                                std::vector<int>& destinationFamilyIDs,
                                                const std::vector<int>& sourceFamilyIDs) = 0;
    virtual void                      DestroyAllGameObjects(GameObjectMap& objects, ComponentMap& components) = 0;
    virtual GameObject*               FindGameObject(const std::string_view& name) = 0;
    virtual GameObject**              FindGameObjectHandle(const std::string_view& name) = 0;
    // The vector is the caller's own, but the pointers in it are not kept up to date when objects
    // are destroyed.
    virtual std::vector<GameObject*>  FindGameObjects(const std::string_view& name) = 0;
    virtual GameObject*               FindGameObjectWithTag(const std::string_view& tag) = 0;
    virtual std::vector<GameObject*>  FindGameObjectsWithTag(const std::string_view& tag) = 0;
    virtual std::vector<GameObject**> FindGameObjectHandlesWithTag(const std::string_view& tag) = 0;
    virtual GameObject**              FindGameObjectHandleWithTag(const std::string_view& tag) = 0;
    virtual std::vector<GameObject*>  FindGameObjectsWithComponent(const std::string_view& className) = 0;
    virtual Component*                AddComponent(GameObject* object, const std::string& className, bool toPrefab) = 0;
    virtual void                      RemoveComponent(GameObject* object, const std::string& className,
                                                      bool fromPrefab) = 0;
    // The object is live and filed on return, with the given name as both its name and its
    // prefabName. The second argument has no effect.
    virtual GameObject*               CreateGameObject(const std::string& name, bool unused) = 0;
    virtual GameObject*               InstantiatePrefab(const std::string_view& prefabName) = 0;
    // Returns the address of the slot that holds the object pointer, so there are two nulls to
    // test: a null handle means no template was found, and a null behind a valid handle means the
    // instance has been destroyed.
    virtual GameObject**              InstantiatePrefabHandle(const std::string& prefabName) = 0;
    // The components argument must be the map that holds the source's components, since the clones
    // are filed there too. Pass false for asChild to place the copy beside its source; with true
    // the caller has to attach it. A null source gives null.
    virtual GameObject*               DuplicateGameObject(GameObject* source, GameObjectMap& unused,
                                                          ComponentMap& components, bool asChild) = 0;
    // A true result means the request was noted, not that the scene exists or has been loaded.
    virtual bool                      ChangeScene(const std::string& sceneName) = 0;
    virtual std::ostream&             PrintObjectCount() = 0;
    virtual bool                      IsRecompiling() = 0;
    virtual std::vector<std::string>& GetChangedClasses() = 0;
    virtual ClassDataMap&             GetOldPrototypes() = 0;
    virtual std::vector<Component*>&  GetLateStartList() = 0;
    virtual bool                      AddToLateStartList(Component* component) = 0;
    virtual int&                      GetPlayState() = 0;
    virtual void                      PushLogMessage(const std::string& message) = 0;
    virtual void                      ResetLogMessages() = 0;
    virtual std::vector<std::string>& GetLogMessages() = 0;
    virtual void                      ClearLogMessages() = 0;
    virtual void                      ClearDeletedPtrs() = 0;
    virtual void                      ReassignDeletedPtrs() = 0;
    // Pass null for objects to destroy in the live store. To delete while walking a group,
    // continue from the returned iterator instead of advancing the old one.
    virtual GameObjectGroup::iterator DestroyGameObject(GameObject* object, GameObjectMap* objects,
                                                        ComponentMap* components, int unused) = 0;
    // Returns the position after the erased template, so a walk over the prefab map can continue
    // from it.
    virtual PrefabMap::iterator       DestroyPrefab(GameObject* prefab, PrefabMap* prefabs,
                                                    ComponentMap* prefabComponents) = 0;
    virtual void                      SwapLiveAndBackup() = 0;
    virtual int&                      GetObjectCounter() = 0;
    virtual void                      SetComponentVariableFromText(Component* component,
                                                                   const std::vector<std::string>& line,
                                                                   bool deferLinks) = 0;
    virtual void                      SetGameObjectVariableFromText(GameObject* object,
                                                                    const std::vector<std::string>& line) = 0;
    virtual void                      ResolveGameObjectLinks() = 0;
    virtual void                      LoadResourceFolder(const std::string& folderName,
                                                         const std::string& rootName) = 0;
    virtual bool                      ReadPrefab(std::ifstream& in) = 0;
    virtual bool                      SwapReloadedBehaviours(void* unused, bool reload, bool selected) = 0;
};

} // namespace Interface

// The one factory, built by the first call.
Interface::FactoryInterface* GetFactory();
