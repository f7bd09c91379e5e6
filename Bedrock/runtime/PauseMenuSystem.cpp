/*
 * Freezes and resumes the game and keeps the objects that run on meanwhile. Pausing and unpausing
 * switch the flag, the sound slots and the text manager together. Listed objects are held as
 * id-table entries, pointers to pointers, so each pass reads the object afresh and can skip an
 * entry whose value is null. UpdatePauseMenu then drives their behaviours with its own start and
 * update steps.
 */
#include "runtime/PauseMenuSystem.h"

#include "factory/graphics/Graphics.h"
#include "platform/SoundManager.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Monobehaviour.h"

#include <algorithm>
#include <list>
#include <map>
#include <string>

PauseMenuSystem& PauseMenuSystem::GetInstance()
{
    static PauseMenuSystem instance;
    return instance;
}

bool PauseMenuSystem::IsGamePaused() const
{
    return paused;
}

void PauseMenuSystem::SetAllSlotsPaused(const bool held)
{
    // Each channel on its own: a free slot's null channel ignores the call.
    for (SoundSlot& slot : SoundManager::GetInstance().slots)
    {
        slot.channel.SetPaused(held);
    }
}

void PauseMenuSystem::PauseGame()
{
    paused = true;
    SetAllSlotsPaused(true);
    graphics::GetInstance().textManager.setEnabled(false);
}

void PauseMenuSystem::UnpauseGame()
{
    paused = false;
    SetAllSlotsPaused(false);
    graphics& renderer = graphics::GetInstance();
    renderer.textManager.setEnabled(true);
    // Transforms take no new rotation from their angles while this flag is set, so resuming has to
    // clear it.
    renderer.paused = false;
}

void PauseMenuSystem::Reset()
{
    UnpauseGame();
    menuEntries.clear();
}

namespace
{

bool SameObject(GameObject** listed, GameObject** entry)
{
    // Compares the objects, not the entries; two null values do not count as equal.
    return listed != nullptr && entry != nullptr && *listed != nullptr && *listed == *entry;
}

}

void PauseMenuSystem::AddToPauseMenu(GameObject* object)
{
    // Stops loops within this one call; repeats across calls are caught by the search of
    // menuEntries.
    std::set<const GameObject*> visited;
    AddFamily(object, visited);
}

// Depth first, each parent before its children; a child link that loops back
// is not followed again.
void PauseMenuSystem::AddFamily(GameObject* object, std::set<const GameObject*>& visited)
{
    // insert reports false for an object already met: with A holding B and B holding A, the walk
    // is A, B, end.
    if (object == nullptr || !visited.insert(object).second)
    {
        return;
    }
    GameObject** const entry = GetFactory()->GetGameObjectHandleByID(object->id);
    const bool listed = std::any_of(menuEntries.begin(), menuEntries.end(),
                                    [entry](GameObject** other) { return SameObject(other, entry); });
    // Listed twice, an object would have its behaviours run twice a frame. Its children are walked
    // either way, as some may be new.
    if (!listed)
    {
        menuEntries.push_back(entry);
    }
    const std::list<GameObject*> children = object->GetChildren();
    for (GameObject* child : children)
    {
        AddFamily(child, visited);
    }
}

// Takes out the object alone; its children stay listed.
void PauseMenuSystem::RemoveFromPauseMenu(GameObject* object)
{
    if (object == nullptr)
    {
        return;
    }
    GameObject** const entry = GetFactory()->GetGameObjectHandleByID(object->id);
    const std::vector<GameObject**>::iterator found = std::find_if(
        menuEntries.begin(), menuEntries.end(), [entry](GameObject** other) { return SameObject(other, entry); });
    if (found != menuEntries.end())
    {
        menuEntries.erase(found);
    }
}

void PauseMenuSystem::UpdatePauseMenu()
{
    // Behaviours may change the list and their objects' components while
    // they run, so both are walked from copies.
    const std::vector<GameObject**> listed = menuEntries;
    for (GameObject** const entry : listed)
    {
        if (entry == nullptr || *entry == nullptr)
        {
            continue;
        }
        GameObject* const              object = *entry;
        const std::map<std::string, int> components = object->components;
        for (const auto& [className, id] : components)
        {
            // Looked up afresh by name, since a behaviour run earlier in this pass may have
            // changed the components. The cast gives null for a null component and for one that is
            // no behaviour.
            Monobehaviour* const behaviour = dynamic_cast<Monobehaviour*>(object->GetComponent(className));
            if (behaviour == nullptr)
            {
                continue;
            }
            if (behaviour->started)
            {
                behaviour->Update();
            }
            else
            {
                behaviour->Start();
                // Set after Start returns, unlike in CallStartFn, so a Start that reads the flag
                // here still finds false; LateStart finds true.
                behaviour->started = true;
                behaviour->LateStart();
            }
        }
    }
}
