#pragma once

#include "math/Vector3.h"
#include "reflection/ReflectedVariable.h"
#include "reflection/TypeName.h"
#include "runtime/Component.h"
#include "runtime/GameObjectHolder.h"
#include "runtime/StoreTypes.h"

#include <list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The scene object. Not polymorphic; the factory owns every instance, its
// components live in the factory's stores, and it refers to its parent and
// children by id.
class GameObject
{
public:
    GameObject();

    // Unlike a component's, never changes show.
    template<typename T>
    void                       AddVariable(const char* name, T* member);

    std::string&               GetName();
    std::string&               GetPrefabName();
    std::string&               GetTag();
    int&                       GetActiveState();
    int&                       GetToBeDestroyed();
    long                       GetFamilyID() const;
    bool                       IsDontDestroyOnLoad() const;
    std::map<std::string, int>& GetAllComponent();
    // The object's key in its store: prefab name and id.
    std::pair<std::string, int> GetNameIDPair() const;

    // Both act on target, not on this object.
    bool                       AddComponent(GameObject* target, const std::string& className, bool toPrefab);
    bool                       RemoveComponent(GameObject* target, const std::string& className, bool fromPrefab);
    // The component filed under the class name in the store (the live one
    // when null), unchecked; null when the object or the store lacks it. The
    // store is never changed.
    Component*                 GetComponent(const std::string& className, ComponentMap* store = nullptr);
    // The component of T's type name, when it is a T.
    template<typename T>
    T*                         GetComponent(ComponentMap* store = nullptr);

    void                       DontDestroyOnLoad(GameObject* target = nullptr);
    // Marks target (this object when null) and its descendants; the factory
    // deletes marked objects at the end of the frame.
    void                       Destroy(GameObject* target = nullptr);
    void                       DestroyAllChildren();

    // Hierarchy. Family ids change for the object concerned and its direct
    // children only. A link that would make an object its own ancestor, or
    // that names no live object, is refused with a message and false.
    bool                       SetParent(int parentId);
    void                       RemoveParent();
    void                       LiveWithGrandParent();
    bool                       SetChildren(int childId);
    void                       RemoveChild(int childId);
    std::list<int>::iterator   RemoveChild(int childId, std::list<int>::iterator position);
    GameObject*                GetParent() const;
    // Rebuilt from the children ids on every call; null for an id with no
    // live object.
    std::list<GameObject*>&    GetChildren();
    bool                       HasChildren() const;
    // True for this object's own id and the id of any descendant.
    bool                       HasChildrenByID(int searchedId) const;
    GameObject*                GetChildByName(const std::string& childName);

    // The live object whose sphere or box collider the ray meets nearest
    // (nearness by the edge of a bounding sphere along the line to it), within
    // maxDistance; empty when none. Objects of this object's family are
    // skipped. The direction is taken as given, not normalised.
    GameObjectHolder           Raycast(MathLib::ZVector3 origin, MathLib::ZVector3 direction, float maxDistance);
    // Only objects with one of the tags, own family included; positions are
    // the local ones and boxes those of the box colliders.
    GameObjectHolder           Raycast(MathLib::ZVector3 origin, MathLib::ZVector3 direction, float maxDistance,
                                       std::vector<std::string> tags);

    GameObject*                parent = nullptr;
    std::map<std::string, int> components;
    VarMap                     varMap;
    std::string                prefabName = "NONE";
    std::string                tag = "NONE";
    std::list<GameObject*>     children;
    std::list<int>             childrenID;
    long                       familyID = -1;
    int                        parentID = -1;
    int                        isActive = 1;
    int                        toBeDestroyed = 0;
    bool                       dontDestroyOnLoad = false;
    std::vector<std::string>   pendingChildSceneIDs;
    std::string                name = "NONE";
    std::string                sceneID;
    int                        id = 0;

private:
    void                       SetChildrenFamily(long family);
    bool                       ReachesID(int searchedId, std::set<const GameObject*>& visited) const;
    void                       MarkDescendants(std::set<const GameObject*>& visited);
    void                       BecomeRoot();
};

template<typename T>
void GameObject::AddVariable(const char* name, T* member)
{
    AssignVariable(varMap[name], std::pair<std::string, T*>(VariableTypeWord<T>(), member));
}

template<typename T>
T* GameObject::GetComponent(ComponentMap* store)
{
    return dynamic_cast<T*>(GetComponent(CachedTypeName<T>(), store));
}
