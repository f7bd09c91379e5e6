#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The "Resources" tree a fuzz program reads from: a temporary folder of its
// own, removed at exit, to which the factory's "Resources" is redirected, so
// programs running side by side never share files and no real content folder
// is ever written.
namespace fuzztree
{

// Makes the tree with its "Scenes", "Prefabs" and "Materials" folders,
// redirects the factory to it and registers the core classes and FuzzProbe.
// Returns the tree's path.
std::string Prepare();

// Replaces the file at path with the bytes of one input.
void WriteInput(const std::string& path, const uint8_t* data, size_t size);

// Empties the live store, so one input's objects never meet the next one's,
// and the family-id list and id table that belong to it. Stops the program
// when a component outlives the objects: one that no object owned.
void ClearLiveScene();

// Empties the prefab, prefab component and material stores.
void ClearTemplates();

// With every store empty, ids start again from 0, as after a scene change:
// the next input files its objects and components under the same ids, so the
// tables keyed by id do not grow from one input to the next.
void ResetCounters();

}
