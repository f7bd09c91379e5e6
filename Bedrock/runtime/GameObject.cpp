/*
 * Keeps a scene object's links to its parent and children and finds its components through the
 * factory. Links are ids looked up at each use, so an id with no live object comes back null and
 * is skipped or refused. SetParent changes both ends: it checks, detaches from the old parent,
 * then has the new parent file the id through SetChildren, which alone leaves the child's parentID
 * untouched. BecomeRoot makes the object its own family and puts it on the factory's family id
 * list; SetParent takes it off again.
 */
#include "runtime/GameObject.h"

#include "runtime/FactoryInterface.h"

#include <algorithm>
#include <iostream>

namespace
{

GameObject* FindLive(int id)
{
    return GetFactory()->GetGameObjectByID(id);
}

void EraseFirst(std::vector<int>& list, int value)
{
    const std::vector<int>::iterator found = std::find(list.begin(), list.end(), value);
    if (found != list.end())
    {
        list.erase(found);
    }
}

void AppendIfAbsent(std::vector<int>& list, int value)
{
    if (std::find(list.begin(), list.end(), value) == list.end())
    {
        list.push_back(value);
    }
}

} // namespace

GameObject::GameObject()
{
    AddVariable("gameObjID", &id);
    AssignVariable(varMap["sceneID"], std::pair<std::string, std::string*>("string", &sceneID));
    AssignVariable(varMap["prefabName"], std::pair<std::string, std::string*>("string", &prefabName));
    AssignVariable(varMap["gameObjName"], std::pair<std::string, std::string*>("string", &name));
    AssignVariable(varMap["tagName"], std::pair<std::string, std::string*>("string", &tag));
    AddVariable("isActive", &isActive);
    AddVariable("toBeDestroyed", &toBeDestroyed);
    AddVariable("parent", &parent);
    AddVariable("childrenID", &childrenID);
    AddVariable("familyID", &familyID);
    AssignVariable(varMap["dontDestroyOnLoad"], std::pair<std::string, bool*>("bool", &dontDestroyOnLoad));
}

std::string& GameObject::GetName()
{
    return name;
}

std::string& GameObject::GetPrefabName()
{
    return prefabName;
}

std::string& GameObject::GetTag()
{
    return tag;
}

int& GameObject::GetActiveState()
{
    return isActive;
}

int& GameObject::GetToBeDestroyed()
{
    return toBeDestroyed;
}

long GameObject::GetFamilyID() const
{
    return familyID;
}

bool GameObject::IsDontDestroyOnLoad() const
{
    return dontDestroyOnLoad;
}

std::map<std::string, int>& GameObject::GetAllComponent()
{
    return components;
}

std::pair<std::string, int> GameObject::GetNameIDPair() const
{
    return { prefabName, id };
}

bool GameObject::AddComponent(GameObject* target, const std::string& className, bool toPrefab)
{
    return GetFactory()->AddComponent(target, className, toPrefab) != nullptr;
}

bool GameObject::RemoveComponent(GameObject* target, const std::string& className, bool fromPrefab)
{
    GetFactory()->RemoveComponent(target, className, fromPrefab);
    return true;
}

Component* GameObject::GetComponent(const std::string& className, ComponentMap* store)
{
    // The object's own map gives the id for the class, and that id picks the instance from the
    // class's group. With components holding "Transform" as 7, the result is entry 7 of the group
    // "Transform".
    const std::map<std::string, int>::const_iterator entry = components.find(className);
    if (entry == components.end())
    {
        return nullptr;
    }
    const ComponentMap& searched = store != nullptr ? *store : GetFactory()->GetComponentMap();
    const ComponentMap::const_iterator group = searched.find(className);
    if (group == searched.end())
    {
        return nullptr;
    }
    const ComponentGroup::const_iterator found = group->second.find(entry->second);
    return found != group->second.end() ? found->second : nullptr;
}

void GameObject::DontDestroyOnLoad(GameObject* target)
{
    (target != nullptr ? target : this)->dontDestroyOnLoad = true;
}

void GameObject::Destroy(GameObject* target)
{
    GameObject* const marked = target != nullptr ? target : this;
    if (marked->toBeDestroyed == 1)
    {
        return;
    }
    marked->toBeDestroyed = 1;
    marked->DestroyAllChildren();
}

void GameObject::DestroyAllChildren()
{
    std::set<const GameObject*> visited;
    // This object goes into visited but is not marked itself, unless a loop in the ids leads back
    // to it.
    MarkDescendants(visited);
}

// Children already marked are descended into again; only a loop in the ids
// would stop the walk early.
void GameObject::MarkDescendants(std::set<const GameObject*>& visited)
{
    if (!visited.insert(this).second)
    {
        return;
    }
    for (const int childId : childrenID)
    {
        GameObject* const child = FindLive(childId);
        if (child != nullptr)
        {
            child->toBeDestroyed = 1;
            child->MarkDescendants(visited);
        }
    }
}

bool GameObject::SetParent(int parentId)
{
    GameObject* const newParent = FindLive(parentId);
    // HasChildrenByID counts the object's own id too, so an object cannot become its own parent.
    // With 1 above 2 above 3, object 1 refuses parent 3, which is found below it. The checks come
    // before any change, so a refusal leaves the old links whole.
    if (newParent == nullptr || FindLive(id) == nullptr || HasChildrenByID(parentId))
    {
        std::cout << "Cannot make object " << parentId << " the parent of object " << id
                  << ": it is not live, or the link would make a loop" << std::endl;
        return false;
    }
    if (parentID != -1)
    {
        RemoveParent();
    }
    parentID = parentId;
    // After leaving a live parent this object has just been listed as a root; that entry has to go
    // before familyID takes the new parent's value.
    EraseFirst(GetFactory()->GetFamilyIDList(), static_cast<int>(familyID));
    parent = newParent;
    newParent->SetChildren(id);
    familyID = newParent->familyID;
    SetChildrenFamily(familyID);
    return true;
}

void GameObject::RemoveParent()
{
    GameObject* const oldParent = GetParent();
    if (oldParent == nullptr)
    {
        return;
    }
    oldParent->RemoveChild(id);
    BecomeRoot();
}

void GameObject::LiveWithGrandParent()
{
    GameObject* const oldParent = GetParent();
    if (oldParent == nullptr)
    {
        return;
    }
    GameObject* const grandParent = oldParent->GetParent();
    if (grandParent != nullptr)
    {
        oldParent->RemoveChild(id);
        // parentID still names the old parent, so SetParent runs RemoveParent first, which finds
        // no entry left to remove and makes this object a root for a moment. With 1 above 2 above
        // 3, object 3 ends up beside 2 under 1.
        SetParent(grandParent->id);
        return;
    }
    BecomeRoot();
    oldParent->RemoveChild(id);
}

// The parent pointer goes too: it would dangle once the old parent is deleted.
void GameObject::BecomeRoot()
{
    familyID = id;
    parentID = -1;
    parent = nullptr;
    AppendIfAbsent(GetFactory()->GetFamilyIDList(), static_cast<int>(familyID));
    SetChildrenFamily(familyID);
}

bool GameObject::SetChildren(int childId)
{
    GameObject* const child = FindLive(childId);
    if (child == nullptr || child->HasChildrenByID(id))
    {
        std::cout << "Cannot make object " << childId << " a child of object " << id
                  << ": it is not live, or the link would make a loop" << std::endl;
        return false;
    }
    // Linking a child twice keeps one entry, yet the family ids below are still written again.
    if (std::find(childrenID.begin(), childrenID.end(), childId) == childrenID.end())
    {
        childrenID.push_back(childId);
    }
    child->familyID = familyID;
    SetChildrenFamily(child->familyID);
    return true;
}

void GameObject::RemoveChild(int childId)
{
    // Drops every entry equal to the id, and none is no error. The child's parentID and parent
    // stay set; RemoveParent clears them through BecomeRoot.
    childrenID.remove(childId);
    GameObject* const child = FindLive(childId);
    if (child != nullptr)
    {
        child->familyID = child->id;
        child->SetChildrenFamily(child->familyID);
    }
}

// For dropping entries while walking childrenID: erasing from a list spoils only the erased
// iterator, and the next one is returned. The position must be a real entry of this list, not its
// end, and is not checked against childId.
std::list<int>::iterator GameObject::RemoveChild(int childId, std::list<int>::iterator position)
{
    const std::list<int>::iterator next = childrenID.erase(position);
    GameObject* const child = FindLive(childId);
    if (child != nullptr)
    {
        child->familyID = child->id;
        child->SetChildrenFamily(child->familyID);
    }
    return next;
}

void GameObject::SetChildrenFamily(long family)
{
    for (const int childId : childrenID)
    {
        GameObject* const child = FindLive(childId);
        if (child != nullptr)
        {
            child->familyID = family;
        }
    }
}

GameObject* GameObject::GetParent() const
{
    // Goes by the id and not by the parent pointer, so a parent that is no longer live gives null.
    return parentID == -1 ? nullptr : FindLive(parentID);
}

std::list<GameObject*>& GameObject::GetChildren()
{
    // The list is a member, so the next call, GetChildByName's included, refills what an earlier
    // caller still holds by reference. Nulls are kept, so positions match childrenID.
    children.clear();
    for (const int childId : childrenID)
    {
        children.push_back(FindLive(childId));
    }
    return children;
}

bool GameObject::HasChildren() const
{
    return !childrenID.empty();
}

bool GameObject::HasChildrenByID(int searchedId) const
{
    std::set<const GameObject*> visited;
    return ReachesID(searchedId, visited);
}

bool GameObject::ReachesID(int searchedId, std::set<const GameObject*>& visited) const
{
    if (searchedId == id)
    {
        return true;
    }
    // An object already searched has nothing new below it; stopping here also ends the walk if the
    // ids form a loop.
    if (!visited.insert(this).second)
    {
        return false;
    }
    for (const int childId : childrenID)
    {
        const GameObject* const child = FindLive(childId);
        if (child != nullptr && child->ReachesID(searchedId, visited))
        {
            return true;
        }
    }
    return false;
}

GameObject* GameObject::GetChildByName(const std::string& childName)
{
    // Searches direct children only; the first match in childrenID order wins.
    for (GameObject* const child : GetChildren())
    {
        if (child != nullptr && child->name == childName)
        {
            return child;
        }
    }
    return nullptr;
}
