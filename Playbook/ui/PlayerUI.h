#pragma once

#include "infrastructure/Missing.h"
#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"
#include "runtime/ZTime.h"

#include <map>
#include <string>
#include <vector>

class SpriteComponent;

// The player's HUD on the object named "UI": the hull bar (a hundred frames,
// 0 full, 99 empty), the weapon icons with their marker and low-ammunition
// warning, the beam charges, the hearts, the hull bar's glitch intro and the
// sprite played after a camera transit. Other behaviours drive it; it reads
// no input.
class PlayerUI : public Monobehaviour
{
public:
    PlayerUI();
    // The copy refers to the same HUD objects; maps and lists are copied.
    PlayerUI(const PlayerUI& other);

    Component*           GetClass() override;
    Component*           Clone() override;
                         ~PlayerUI() override;

    void                 Start() override;
    void                 Update() override;

    void                 SetWeapon(int weaponType);
    void                 SetMaxAmmo(float laser, float missile, float kinetic);
    void                 SetAmmo(int weaponType, float value);
    void                 UseCharge();
    void                 UpdateHearts();
    // Icon number 1 to the icons held; null outside.
    GameObject*          ChargeIcon(int number) const;
    // The counter's text shows chargeCount.
    void                 WriteChargeText();

    bool                 markerIdle = false;
    ZTime                markerClock;
    GameObject*          hpBar = nullptr;
    GameObject*          weaponMarker = nullptr;
    GameObject*          kineticIcon = nullptr;
    GameObject*          laserIcon = nullptr;
    GameObject*          missileIcon = nullptr;
    GameObject*          transitionSprite = nullptr;
    // By handle: the ship may be destroyed while the HUD lives on.
    GameObjectHolder     player;
    GameObject*          glitchHp = nullptr;
    GameObject*          chargeGauge = nullptr;
    GameObject*          chargeBar = nullptr;
    GameObject*          chargeCountText = nullptr;
    GameObject*          heart1 = nullptr;
    GameObject*          heart2 = nullptr;
    GameObject*          heart3 = nullptr;
    std::vector<GameObject*> chargeIcons;
    int                  maxCharges = 5;
    int                  chargeCount = 0;
    int                  hearts = 3;
    std::map<int, float> maxAmmo;
    std::map<int, float> ammo;
    int                  selectedWeapon = 0;
    float                maxHull = 0.0f;
    float                hull = 0.0f;
    float                fadeTimer = 0.0f;
    float                hpStepTimer = 0.01f;
    bool                 hpFadeIn = false;
    bool                 transitionPending = false;
    bool                 gaugeAnimPending = false;
    bool                 chargeUpPending = false;
    bool                 chargeDownPending = false;
    bool                 chargeGainLock = false;
    GameObject*          lastChargeIcon = nullptr;

private:
    GameObject*          FindChild(const std::string& name);
    GameObject*          FindNamed(const std::string& name);
    GameObject*          WeaponIcon(int weaponType) const;
    void                 PlayGauge();
    void                 ShowChargeGained();
    void                 ShowChargeSpent();
    void                 PlayGlitchIntro(float dt);
    void                 PlayTransition();
    void                 StepHullBar(float dt);
    void                 RestMarker();

    MissingReports       missing;
};
