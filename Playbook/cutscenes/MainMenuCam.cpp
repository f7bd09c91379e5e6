/*
 * Runs the main menu and the launch sequence after it as one state machine, stepped by Update and
 * held in flags and timers. Start makes the prefabs and CollectMenu picks out the buttons, the
 * logo and the settings panel by tag. The menu half then reads and swaps button textures, since a
 * button's texture is also what names its action. The launch half is a chain: a chosen start
 * button sets startPressed, TurnPivot ends by setting countdownStarted, the door timer sets
 * doorOpen, and AfterDoorOpen flies on until it asks for the next scene. Scene objects are looked
 * up by name each frame, and a missing one skips its own part of the work.
 */
#include "cutscenes/MainMenuCam.h"

#include "factory/graphics/components/LightComponent.h"
#include "factory/graphics/components/SpriteComponent.h"
#include "platform/InputManager.h"
#include "platform/SoundManager.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/LevelManager.h"
#include "runtime/PauseMenuSystem.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"
#include "ui/ButtonChild.h"
#include "ui/SettingMgr.h"

#include <algorithm>

using MathLib::ZVector3;

namespace
{

// The comma expression registers the type while the program's statics are initialised and yields
// true only to give the constant a value.
[[maybe_unused]] const bool cRegistered = (RegisterComponentType<MainMenuCam>(), true);

const char* const cName = "MainMenuCam";

// What a button does, read from its sprite's texture in either look.
enum class MenuAction
{
    None,
    Start,
    Settings,
    Credits,
    Quit
};

struct ButtonLook
{
    const char* normal;
    const char* selected;
    MenuAction  action;
};

// Both names of a pair must match the textures exactly, case included. UpdateButtonTextures writes
// these names back into the sprite, so a wrong one would leave the button unrecognised from then
// on.
const ButtonLook cLooks[] = {
    { "StartBtn_In", "startBtn_selected", MenuAction::Start },
    { "settingsBtn_in", "settings_selected", MenuAction::Settings },
    { "creditsBtn_in", "creditsBtn_selected", MenuAction::Credits },
    { "quitBtn_in", "quitBtn_selected", MenuAction::Quit },
};

// Matches either look, so a button keeps its action while its texture changes with the selection.
// A null sprite or an unlisted texture gives null, which callers take as a button to leave alone.
const ButtonLook* LookOf(const SpriteComponent* const sprite)
{
    if (sprite == nullptr)
    {
        return nullptr;
    }
    for (const ButtonLook& look : cLooks)
    {
        if (sprite->textureName == look.normal || sprite->textureName == look.selected)
        {
            return &look;
        }
    }
    return nullptr;
}

// A button without a ButtonChild counts as position 0 and so sorts among the first.
int PositionOf(GameObject* const button)
{
    const ButtonChild* const child = button->GetComponent<ButtonChild>();
    return child != nullptr ? child->btnPosition : 0;
}

Transform* TransformOf(GameObject* const object)
{
    return object != nullptr ? object->GetComponent<Transform>() : nullptr;
}

void PlayOnce(const char* const sound)
{
    SoundManager::GetInstance().PlayAudio(sound, false, 0.0f);
}

void MoveLeft(GameObject* const object, const float distance)
{
    if (Transform* const transform = TransformOf(object))
    {
        transform->m_position.x -= distance;
    }
}

} // namespace

// The port read here is only a first value: HandleInput asks for it again before each use, so a
// pad may come or go while the menu is up.
MainMenuCam::MainMenuCam()
    : padPort(InputManager::GetInstance().GetFirstControllerPort())
{
    Reflect();
}

// The fields are copied by hand, so a new field has to be added here or the copy will start with
// its default. The object pointers are shared with the original. The record of missing things is
// left out, so a copy reports them afresh.
MainMenuCam::MainMenuCam(const MainMenuCam& other)
    : Monobehaviour(other)
    , input(other.input)
    , startPressed(other.startPressed)
    , lightOn(other.lightOn)
    , swayRight(other.swayRight)
    , swaySpeed(other.swaySpeed)
    , sway(other.sway)
    , forwardSpeed(other.forwardSpeed)
    , doorTimer(other.doorTimer)
    , lightTimer(other.lightTimer)
    , bgmStarted(other.bgmStarted)
    , countdownStarted(other.countdownStarted)
    , launched(other.launched)
    , doorOpen(other.doorOpen)
    , bobDownY(other.bobDownY)
    , bobBackZ(other.bobBackZ)
    , bobPhase(other.bobPhase)
    , bobStepY(other.bobStepY)
    , bobY(other.bobY)
    , bobStepZ(other.bobStepZ)
    , bobZ(other.bobZ)
    , next_lvl_str(other.next_lvl_str)
    , panel(other.panel)
    , buttonsRoot(other.buttonsRoot)
    , padPort(other.padPort)
    , selectedIndex(other.selectedIndex)
    , buttons(other.buttons)
    , logo(other.logo)
    , settingsPanel(other.settingsPanel)
    , stickHeld(other.stickHeld)
    , logoLooping(other.logoLooping)
    , settingsOpen(other.settingsOpen)
    , menuLocked(other.menuLocked)
    , warpShown(other.warpShown)
{
    // The variable is registered by address, so the copy must register its own next_lvl_str.
    Reflect();
}

void MainMenuCam::Reflect()
{
    AddVariable("next_lvl_str", &next_lvl_str);
}

Component* MainMenuCam::GetClass()
{
    return new MainMenuCam();
}

Component* MainMenuCam::Clone()
{
    return new MainMenuCam(*this);
}

MainMenuCam::~MainMenuCam() = default;

void MainMenuCam::Start()
{
    input = &InputManager::GetInstance();
    Interface::FactoryInterface* const factory = GetFactory();
    panel = factory->InstantiatePrefabHandle("MainMenu_Panel");
    if (panel == nullptr)
    {
        missing.Report(cName, "prefab \"MainMenu_Panel\"");
    }
    buttonsRoot = factory->InstantiatePrefab("AllMainMenuButtons");
    CollectMenu();
    // Index 1 is the second button in btnPosition order. With fewer than two buttons the first
    // Update brings it back into range before anything is drawn from it.
    selectedIndex = 1;
}

void MainMenuCam::CollectMenu()
{
    buttons.clear();
    if (buttonsRoot == nullptr)
    {
        missing.Report(cName, "prefab \"AllMainMenuButtons\"");
        return;
    }
    // Walks a copy of the child list, so the loop does not depend on that list staying unchanged
    // meanwhile.
    for (GameObject* const child : std::list<GameObject*>(buttonsRoot->GetChildren()))
    {
        if (child == nullptr)
        {
            continue;
        }
        const std::string& tag = child->GetTag();
        if (tag == "MenuChild")
        {
            buttons.push_back(child);
            if (child->GetComponent<ButtonChild>() == nullptr)
            {
                missing.Report(cName, "ButtonChild on the button \"" + child->GetName() + "\"");
            }
        }
        else if (tag == "MenuLogo")
        {
            logo = child;
        }
        else if (tag == "MenuSetting")
        {
            settingsPanel = child;
        }
    }
    // Sorting makes an index into buttons the same as a place in the menu, which selectedIndex
    // relies on. Buttons of equal position may end up in either order, as std::sort is not stable.
    std::sort(buttons.begin(), buttons.end(),
              [](GameObject* const a, GameObject* const b) { return PositionOf(a) < PositionOf(b); });
    if (buttons.empty())
    {
        missing.Report(cName, "object tagged \"MenuChild\"");
    }
    if (ComponentOf<SpriteComponent>(logo) == nullptr)
    {
        missing.Report(cName, "sprite tagged \"MenuLogo\"");
    }
}

// The order matters. The selection is wrapped before the textures and the input use it, and the
// camera is aimed before this frame's flight step. The two door tests are separate, not an else,
// so the frame that opens the door also begins the flight.
void MainMenuCam::Update()
{
    const float dt = ZTime::GetInstance().deltaTime;
    const int count = static_cast<int>(buttons.size());
    // MoveSelection does not wrap, so the index can be one step outside until this runs. With four
    // buttons, 4 becomes 0 and -1 becomes 3. With no buttons it can stay at 0 or -1, neither of
    // which is a valid index.
    if (selectedIndex >= count)
    {
        selectedIndex = 0;
    }
    else if (selectedIndex < 0)
    {
        selectedIndex = count - 1;
    }
    UpdateLogo();
    UpdateButtonTextures();
    UpdateMenuInput();
    StartMusic();

    GameObject* const fighter = Partner("Fighter");
    GameObject* const camera = Partner("MainCamera");
    GameObject* const pivot = Partner("CameraPivot");
    AimCamera(camera, fighter);
    if (startPressed && !doorOpen)
    {
        BeforeDoorOpen(dt, pivot);
    }
    if (doorOpen)
    {
        AfterDoorOpen(dt, pivot, fighter);
    }
    if (!startPressed && camera != nullptr)
    {
        Bob(dt, camera);
    }
}

GameObject* MainMenuCam::Partner(const std::string& name)
{
    GameObject* const object = GetFactory()->FindGameObject(name);
    if (object == nullptr)
    {
        missing.Report(cName, "object \"" + name + "\"");
    }
    return object;
}

// The logo first plays its own animation through. Once currentFrame reaches endFrame it is
// switched, a single time, to a looping texture, and logoLooping then lets the button highlights
// begin.
void MainMenuCam::UpdateLogo()
{
    SpriteComponent* const sprite = ComponentOf<SpriteComponent>(logo);
    if (buttonsRoot == nullptr || sprite == nullptr || logoLooping || sprite->currentFrame < sprite->endFrame)
    {
        return;
    }
    sprite->textureName = "orrelune_sus";
    sprite->currentFrame = 0;
    sprite->isPlaying = true;
    sprite->playOnce = false;
    logoLooping = true;
}

void MainMenuCam::UpdateButtonTextures()
{
    // Until the logo loops, the buttons keep the textures they came with.
    if (!logoLooping)
    {
        return;
    }
    for (int index = 0; index < static_cast<int>(buttons.size()); ++index)
    {
        SpriteComponent* const sprite = ComponentOf<SpriteComponent>(buttons[index]);
        const ButtonLook* const look = LookOf(sprite);
        if (look != nullptr)
        {
            sprite->textureName = index == selectedIndex ? look->selected : look->normal;
        }
    }
}

void MainMenuCam::UpdateMenuInput()
{
    if (settingsOpen || menuLocked)
    {
        // The panel has no direct link back to the menu: it counts as closed once its first
        // child's sprite has faded to zero alpha, or when there is no such sprite to look at.
        if (settingsOpen)
        {
            const std::list<GameObject*> children =
                settingsPanel != nullptr ? settingsPanel->GetChildren() : std::list<GameObject*>();
            const SpriteComponent* const first = children.empty() ? nullptr : ComponentOf<SpriteComponent>(children.front());
            if (first == nullptr || first->color.w <= 0.0f)
            {
                settingsOpen = false;
                SetButtonsAlpha(1.0f);
            }
        }
        // Returning even in the frame the panel closes keeps the key press that closed it from
        // also acting on a menu button. Under menuLocked the return is taken every frame, since
        // nothing here unlocks the menu.
        return;
    }
    HandleInput();
    // HandleInput may just have opened the settings and hidden the buttons, so they are shown only
    // if it did not.
    if (!settingsOpen)
    {
        SetButtonsAlpha(1.0f);
    }
}

void MainMenuCam::SetButtonsAlpha(const float alpha)
{
    for (GameObject* const button : buttons)
    {
        if (SpriteComponent* const sprite = ComponentOf<SpriteComponent>(button))
        {
            sprite->color.w = alpha;
        }
    }
}

void MainMenuCam::MoveSelection(const int step)
{
    PlayOnce("Btn_hover");
    // The index may leave the range here; the next Update wraps it.
    selectedIndex += step;
}

void MainMenuCam::HandleInput()
{
    if (input == nullptr)
    {
        input = &InputManager::GetInstance();
    }
    // A port of zero or less means no pad, and then only the keyboard is read.
    padPort = input->GetFirstControllerPort();
    if (padPort <= 0)
    {
        if (input->GetKeyDown("enter"))
        {
            ActivateSelected();
        }
        if (input->GetKeyDown("up"))
        {
            MoveSelection(1);
        }
        if (input->GetKeyDown("down"))
        {
            MoveSelection(-1);
        }
        return;
    }
    Gamepad& pad = input->GetController(padPort);
    // Pad and keyboard share one test, so pressing both in a frame activates once. It runs before
    // the moves, so the button acted on is the one that was selected when the frame began.
    if (pad.IsPressedDown("a") || input->GetKeyDown("enter"))
    {
        ActivateSelected();
    }
    if (input->GetKeyDown("up"))
    {
        MoveSelection(1);
    }
    if (input->GetKeyDown("down"))
    {
        MoveSelection(-1);
    }
    const float stickY = pad.LeftStick_Y();
    const bool padUp = pad.IsPressedDown("dup");
    const bool padDown = pad.IsPressedDown("ddown");
    if (stickY > pad.deadZoneY || padUp)
    {
        // A stick push moves the selection one step only: stickHeld blocks further steps until the
        // stick is back inside the dead zone. With a centred stick the last test clears the flag
        // in the same frame, so it does not hold back the next d-pad press.
        if (!stickHeld)
        {
            MoveSelection(1);
        }
        stickHeld = true;
    }
    if (stickY < -pad.deadZoneY || padDown)
    {
        if (!stickHeld)
        {
            MoveSelection(-1);
        }
        stickHeld = true;
    }
    if (stickY <= pad.deadZoneY && stickY >= -pad.deadZoneY)
    {
        stickHeld = false;
    }
}

void MainMenuCam::ActivateSelected()
{
    // Covers an empty menu and an index that has been moved but not yet wrapped.
    if (selectedIndex < 0 || selectedIndex >= static_cast<int>(buttons.size()))
    {
        return;
    }
    const ButtonLook* const look = LookOf(ComponentOf<SpriteComponent>(buttons[selectedIndex]));
    if (look == nullptr)
    {
        return;
    }
    PlayOnce("Btn_start_pressed");
    SoundManager& sound = SoundManager::GetInstance();
    switch (look->action)
    {
    case MenuAction::Credits:
        sound.FadeOutAllAudio(3.0f);
        LevelManager::GetInstance().wantedScene = "LevelCredits";
        GetFactory()->ChangeScene("LevelCredits");
        break;
    case MenuAction::Quit:
        // Locking stops further choices while the quit request is pending; the start case locks
        // for the same reason, for the whole launch.
        menuLocked = true;
        sound.FadeOutAllAudio(3.0f);
        PauseMenuSystem::GetInstance().quitRequested = true;
        break;
    case MenuAction::Start:
        menuLocked = true;
        startPressed = true;
        break;
    case MenuAction::Settings:
    {
        // Without the panel nothing would ever close it, and the menu would
        // take no input again.
        SettingMgr* const settings = settingsPanel != nullptr ? settingsPanel->GetComponent<SettingMgr>() : nullptr;
        if (settings == nullptr)
        {
            missing.Report(cName, "SettingMgr tagged \"MenuSetting\"");
            break;
        }
        settingsOpen = true;
        settings->Show();
        // The panel lies over the buttons: both at once cannot be read. The
        // buttons come back with the menu's input once the panel is closed.
        SetButtonsAlpha(0.0f);
        break;
    }
    case MenuAction::None:
        break;
    }
}

void MainMenuCam::StartMusic()
{
    SoundManager& sound = SoundManager::GetInstance();
    // Waits until the sound manager has paths, so the attempt is repeated each frame until then
    // and made once after.
    if (!bgmStarted && !sound.paths.empty())
    {
        sound.PlayAudio("BGM_Menu", true, 0.0f);
        bgmStarted = true;
    }
}

// A look is the camera's own rotation, which its pivot's turn is composed
// with: given in the pivot's axes, it keeps the camera on its target however
// far the pivot has turned.
void MainMenuCam::AimCamera(GameObject* const camera, GameObject* const fighter)
{
    Transform* const transform = TransformOf(camera);
    // Before blast-off the camera looks at a dummy target, afterwards at the fighter. The launched
    // flag is set later in Update than this call, so the switch shows one frame after it.
    GameObject* const target = launched ? fighter : GetFactory()->FindGameObject("DummyCamLookAt");
    const Transform* const aim = TransformOf(target);
    if (transform == nullptr || aim == nullptr)
    {
        return;
    }
    const ZVector3 up(0.0f, 1.0f, 0.0f);
    const Transform* const pivot =
        camera->parentID != -1 ? TransformOf(GetFactory()->GetGameObjectByID(camera->parentID)) : nullptr;
    if (pivot == nullptr)
    {
        transform->LookAt(target, false, up);
        return;
    }
    // The columns x, y and z are the pivot's turned axes in world space. Summing them by the local
    // position takes the camera out to the world; dotting a world direction with them takes it
    // back into the pivot's axes. With x = (0, 0, -1), y = (0, 1, 0) and z = (1, 0, 0), the world
    // direction (5, 0, 0) becomes (0, 0, 5).
    const MathLib::ZMatrix4 turn = Transform::AngleRotation(pivot->m_rotationAxis);
    const ZVector3 x = turn.Basis3X();
    const ZVector3 y = turn.Basis3Y();
    const ZVector3 z = turn.Basis3Z();
    const auto intoPivot = [&](const ZVector3& world) { return ZVector3(world.Dot(x), world.Dot(y), world.Dot(z)); };
    const ZVector3& local = transform->m_position;
    // The pivot's position is used as its world position, which holds while the pivot itself has
    // no parent.
    const ZVector3 eye = pivot->m_position + x * local.x + y * local.y + z * local.z;
    const ZVector3 at = target->parentID == -1 ? aim->m_position : aim->m_world_pos;
    // A direction is passed here, not a target object, and the up vector has to go through the
    // same change of axes or the camera would roll as the pivot tilts.
    transform->LookAt(intoPivot(at - eye), false, intoPivot(up));
}

void MainMenuCam::BeforeDoorOpen(const float dt, GameObject* const pivot)
{
    lightTimer += dt;
    // The lamp flips between bright and dim every half second. The timer restarts from zero, so
    // the part of a frame beyond the half second is dropped.
    if (lightTimer >= 0.5f)
    {
        lightTimer = 0.0f;
        lightOn = !lightOn;
    }
    GameObject* const light = Partner("Light");
    LightComponent* const lamp = light != nullptr ? light->GetComponent<LightComponent>() : nullptr;
    if (lamp != nullptr)
    {
        lamp->m_diffuseIntensity.x = lightOn ? 50.0f : 5.0f;
    }
    else if (light != nullptr)
    {
        missing.Report(cName, "LightComponent on \"Light\"");
    }
    // Comes before the countdown test, so the frame that starts the countdown already counts
    // towards the door.
    TurnPivot(dt, pivot);
    if (countdownStarted)
    {
        doorTimer += dt;
        if (doorTimer >= 5.0f)
        {
            // Clamped before the door is placed, so the door stops at exactly 5 * 18 = 90 however
            // long the last frame was; halfway, at 2.5 seconds, it is at 45.
            doorTimer = 5.0f;
            doorOpen = true;
        }
        if (Transform* const door = TransformOf(Partner("Door")))
        {
            door->m_position.y = doorTimer * 18.0f;
        }
    }
    // The whole menu slides left by half a unit a second, panel, buttons and logo by the same
    // distance so that they stay aligned.
    const float distance = 0.5f * dt;
    MoveLeft(panel != nullptr ? *panel : nullptr, distance);
    for (GameObject* const button : buttons)
    {
        MoveLeft(button, distance);
    }
    MoveLeft(logo, distance);
}

// The y turn advances a degree a frame; the tilt after it is timed.
void MainMenuCam::TurnPivot(const float dt, GameObject* const pivot)
{
    Transform* const transform = TransformOf(pivot);
    if (transform == nullptr)
    {
        return;
    }
    ZVector3& angles = transform->m_rotationAxis;
    // Stages follow one another through the angles themselves. From 0, y takes 127 frames to reach
    // 127, the first value past the limit. Then z climbs 15 degrees a second, about six seconds
    // from 0 to 90, and the countdown starts in the frame after it passes 90.
    if (angles.y <= 126.0f)
    {
        angles.y += 1.0f;
    }
    else if (angles.z <= 90.0f)
    {
        angles.z += 15.0f * dt;
        // The x tilt and the pivot's z position are derived from the z angle, not timed apart, so
        // they stay in step: at 90 they are 54 and 16.2.
        angles.x = 0.6f * angles.z;
        transform->m_position.z = 0.18f * angles.z;
    }
    else if (!countdownStarted)
    {
        countdownStarted = true;
        PlayOnce("launch_countdown");
    }
}

// The flight advances a step a frame, not a distance a second.
void MainMenuCam::AfterDoorOpen(const float dt, GameObject* const pivot, GameObject* const fighter)
{
    if (!launched)
    {
        launched = true;
        PlayOnce("launch_blast_off");
    }
    Transform* const pivotTransform = TransformOf(pivot);
    Transform* const fighterTransform = TransformOf(fighter);
    // Pivot and fighter get the same step, so the camera keeps its distance. It is built from the
    // speed as it was before the tests below, so the change from 2 to 8 takes effect on the next
    // frame. A fighter starting at z = 0 passes 200 on frame 101.
    const ZVector3 step(0.0f, 0.0f, forwardSpeed);
    if (pivotTransform != nullptr)
    {
        pivotTransform->m_position += step;
    }
    if (fighterTransform == nullptr)
    {
        // Everything after this is keyed to the fighter's z, so without a fighter only the pivot
        // flies on.
        return;
    }
    fighterTransform->m_position += step;
    const float z = fighterTransform->m_position.z;
    if (z > 200.0f)
    {
        forwardSpeed = 8.0f;
        if (pivotTransform != nullptr)
        {
            pivotTransform->m_position.x = sway;
        }
        // The sway swings about zero, turning round once it is beyond 0.5 on either side. The
        // first swing out runs at the initial swaySpeed of 25, later ones at 5. The pivot's x is
        // set to the sway, not moved by it, so overshoot does not add up.
        if (swayRight && sway > 0.5f)
        {
            swaySpeed = -5.0f;
            swayRight = false;
        }
        if (!swayRight && sway < -0.5f)
        {
            swaySpeed = 5.0f;
            swayRight = true;
        }
        sway += swaySpeed * dt;
    }
    if (z > 700.0f && !warpShown)
    {
        GameObject* const warp = Partner("WarpUI");
        if (Transform* const transform = TransformOf(warp))
        {
            transform->m_position.y = 0.0f;
        }
        if (SpriteComponent* const sprite = ComponentOf<SpriteComponent>(warp))
        {
            sprite->isPlaying = true;
            sprite->speed = 200.0f;
        }
        // Set even when the warp object is missing, so the lookup is not repeated for the rest of
        // the flight.
        warpShown = true;
    }
    if (z > 1100.0f)
    {
        SoundManager::GetInstance().FadeOutAllAudio(3.0f);
        bgmStarted = false;
        LevelManager::GetInstance().wantedScene = next_lvl_str;
    }
}

// The camera traces a rectangle: down, back, up, forward.
void MainMenuCam::Bob(const float dt, GameObject* const camera)
{
    // The camera is moved by small steps, while bobY and bobZ track the travel and decide the
    // corners, so the path works from wherever the camera was placed. Both start at 2: y falls to
    // 0 in four seconds, z goes back to -2 in eight, then y and z return the same way, 24 seconds
    // a round.
    Transform* const transform = TransformOf(camera);
    if (transform == nullptr)
    {
        return;
    }
    bobStepY = bobDownY ? -0.5f : 0.5f;
    bobStepZ = bobBackZ ? -0.5f : 0.5f;
    switch (bobPhase)
    {
    case 0:
    case 2:
        transform->m_position.y += dt * bobStepY;
        bobY += dt * bobStepY;
        if (bobPhase == 0 && bobY <= 0.0f)
        {
            // Each corner flips the direction of the axis that just finished, ready for its next
            // turn two phases later.
            bobDownY = false;
            bobPhase = 1;
        }
        else if (bobPhase == 2 && bobY >= 2.0f)
        {
            bobDownY = true;
            bobPhase = 3;
        }
        break;
    default:
        transform->m_position.z += dt * bobStepZ;
        bobZ += dt * bobStepZ;
        if (bobPhase == 1 && bobZ <= -2.0f)
        {
            bobBackZ = false;
            bobPhase = 2;
        }
        else if (bobPhase == 3 && bobZ >= 2.0f)
        {
            bobBackZ = true;
            bobPhase = 0;
        }
        break;
    }
}
