/*
 * Holds the state of the menu and its launch as plain flags, timers and object pointers that the
 * private steps share. Update calls those steps in a fixed order, and a step learns how far things
 * have gone only from the flags, which the launch sets and does not clear, apart from the music's.
 */
#pragma once

#include "infrastructure/Missing.h"
#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

#include <string>
#include <vector>

class InputManager;
class Transform;

// The main menu in its hangar: makes the menu, moves the selection over its
// four buttons by keyboard or pad, bobs the camera while idle and, on
// "start", plays the launch (light flicker, pivot turn, countdown, door,
// blast-off, warp) and then asks for the scene named next_lvl_str.
class MainMenuCam : public Monobehaviour
{
public:
    MainMenuCam();
    MainMenuCam(const MainMenuCam& other);

    Component*               GetClass() override;
    Component*               Clone() override;
                             ~MainMenuCam() override;

    void                     Start() override;
    void                     Update() override;

    InputManager*            input = nullptr;
    // Ends the idle bobbing and begins the launch.
    bool                     startPressed = false;
    bool                     lightOn = true;
    bool                     swayRight = true;
    float                    swaySpeed = 25.0f;
    float                    sway = 0.0f;
    float                    forwardSpeed = 2.0f;
    // Seconds since the countdown began, held at 5 once the door is fully open.
    float                    doorTimer = 0.0f;
    float                    lightTimer = 0.0f;
    bool                     bgmStarted = false;
    bool                     countdownStarted = false;
    bool                     launched = false;
    bool                     doorOpen = false;
    // The direction flags are true for movement towards smaller values.
    bool                     bobDownY = true;
    bool                     bobBackZ = true;
    // Even phases move the camera in y, odd ones in z; the number wraps from 3 to 0.
    int                      bobPhase = 0;
    float                    bobStepY = 0.0f;
    // Starts at the top of its range of 0 to 2, as phase 0 moves down.
    float                    bobY = 2.0f;
    float                    bobStepZ = 0.0f;
    float                    bobZ = 2.0f;
    std::string              next_lvl_str;
    GameObjectHolder         panel;
    GameObject*              buttonsRoot = nullptr;
    int                      padPort = 0;
    // May be one step out of range between a move and the next Update.
    int                      selectedIndex = 0;
    std::vector<GameObject*> buttons;
    GameObject*              logo = nullptr;
    GameObject*              settingsPanel = nullptr;
    // True while a stick push has already been answered.
    bool                     stickHeld = false;
    bool                     logoLooping = false;
    // Input waits while this is set; it clears when the panel has faded out.
    bool                     settingsOpen = false;
    bool                     menuLocked = false;
    bool                     warpShown = false;

private:
    void                     Reflect();
    void                     CollectMenu();
    void                     UpdateLogo();
    void                     UpdateButtonTextures();
    void                     UpdateMenuInput();
    void                     SetButtonsAlpha(float alpha);
    void                     HandleInput();
    void                     MoveSelection(int step);
    void                     ActivateSelected();
    void                     StartMusic();
    void                     AimCamera(GameObject* camera, GameObject* fighter);
    void                     BeforeDoorOpen(float dt, GameObject* pivot);
    void                     TurnPivot(float dt, GameObject* pivot);
    void                     AfterDoorOpen(float dt, GameObject* pivot, GameObject* fighter);
    void                     Bob(float dt, GameObject* camera);
    // The named scene object, reported once when it is missing.
    GameObject*              Partner(const std::string& name);

    // Belongs to this instance and is not carried over by the copy constructor.
    MissingReports           missing;
};
