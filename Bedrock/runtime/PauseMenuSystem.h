#pragma once

#include "runtime/GameObjectHolder.h"

#include <set>
#include <vector>

class GameObject;

// The in-game pause: whether the game is paused, the objects of the pause
// menu (whose behaviours run on while everything else is frozen) and the
// flags through which gameplay and the frame talk about pausing and quitting.
// Copyable: a copy shares the listed entries.
class PauseMenuSystem
{
public:
    static PauseMenuSystem& GetInstance();

    bool IsGamePaused() const;
    // Holds every sound slot and hides the texts; UnpauseGame restores both.
    void PauseGame();
    void UnpauseGame();
    // Unpauses and empties the menu list; the flags and pauseMenu stay.
    void Reset();
    // The object and its whole family, each parent before its children.
    void AddToPauseMenu(GameObject* object);
    void RemoveFromPauseMenu(GameObject* object);
    // Runs the behaviours of the listed objects that still exist.
    void UpdatePauseMenu();

    bool                      paused = false;
    // Id-table entries; null for an object that had none.
    std::vector<GameObject**> menuEntries;
    bool                      popupOpen = false;        // a pop-up of the menu is open
    bool                      quitRequested = false;    // the frame ends the main loop
    bool                      pauseLocked = false;      // menu scenes and cutscenes
    GameObjectHolder          pauseMenu;

private:
    void SetAllSlotsPaused(bool held);
    void AddFamily(GameObject* object, std::set<const GameObject*>& visited);
};
