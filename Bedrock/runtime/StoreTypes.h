#pragma once

#include <map>
#include <string>

class Component;
class GameObject;
class MaterialComponent;

// The shapes of the factory's stores. Store order is outer key ascending, then
// inner key ascending.

// Object id to object: one prefab group of an object store.
using GameObjectGroup = std::map<int, GameObject*>;
// Prefab name to group: the live and backup object stores.
using GameObjectMap = std::map<std::string, GameObjectGroup>;

// Component id to component: one class of a component store.
using ComponentGroup = std::map<int, Component*>;
// Class name to group: the live, backup and prefab component stores.
using ComponentMap = std::map<std::string, ComponentGroup>;

// Prefab name to template.
using PrefabMap = std::map<std::string, GameObject*>;
// Material name to material.
using MaterialMap = std::map<std::string, MaterialComponent*>;

// Object id to object; handles point at the values of its nodes.
using IdTable = std::map<int, GameObject*>;

// Class name to prototype: the class registry.
using ClassDataMap = std::map<std::string, Component*>;
