/*
 * Keeps a heads-up display in step with the game through sprites that Start looks up by name.
 * Calls reach it in two ways: SetWeapon, SetAmmo and UpdateHearts change sprites at once, while a
 * pending flag, such as the one UseCharge raises, is played over several Updates and lowered at
 * the animation's last frame. Start has to run first, since it fills the pointers and the full
 * hull value the other methods work with. Charge icons are numbered from 1, and chargeCount
 * doubles as the number of the topmost charge held.
 */
#include "ui/PlayerUI.h"

#include "factory/graphics/Graphics.h"
#include "factory/graphics/components/SpriteComponent.h"
#include "factory/graphics/components/TextComponent.h"
#include "platform/SoundManager.h"
#include "player/CommonShipSys.h"
#include "player/WeaponsController.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

#include <string>

namespace
{

// The comma expression gives the registration call a value to initialise, so it runs during static
// initialisation without an explicit caller.
[[maybe_unused]] const bool cRegistered = (RegisterComponentType<PlayerUI>(), true);

const char* const cName = "PlayerUI";
const int cLastHullFrame = 99;
const float cHullStep = 0.01f;
const float cFadeSeconds = 2.0f;
const float cFadeRate = 0.5f;
const float cMarkerSeconds = 2.0f;
const int cLowAmmoPercent = 20;
const int cChargeIconCount = 5;

bool AtLastFrame(const SpriteComponent& sprite)
{
    return sprite.currentFrame == sprite.endFrame;
}

void SetAlpha(GameObject* const object, const float alpha)
{
    SpriteComponent* const sprite = ComponentOf<SpriteComponent>(object);
    if (sprite != nullptr)
    {
        sprite->color.w = alpha;
    }
}

} // namespace

PlayerUI::PlayerUI() = default;

PlayerUI::PlayerUI(const PlayerUI& other) = default;

Component* PlayerUI::GetClass()
{
    return new PlayerUI();
}

Component* PlayerUI::Clone()
{
    return new PlayerUI(*this);
}

PlayerUI::~PlayerUI() = default;

// Looks under the owner, where FindNamed asks the factory. Both report a miss and return null, so
// Start carries on with the objects it did find.
GameObject* PlayerUI::FindChild(const std::string& name)
{
    GameObject* const child = owner->GetChildByName(name);
    if (child == nullptr)
    {
        missing.Report(cName, "child \"" + name + "\"");
    }
    return child;
}

GameObject* PlayerUI::FindNamed(const std::string& name)
{
    GameObject* const object = GetFactory()->FindGameObject(name);
    if (object == nullptr)
    {
        missing.Report(cName, "object \"" + name + "\"");
    }
    return object;
}

void PlayerUI::Start()
{
    hpBar = FindChild("HpBar");
    weaponMarker = FindChild("SelectWeapon");
    kineticIcon = FindChild("KineticIcon");
    laserIcon = FindChild("LaserIcon");
    missileIcon = FindChild("MissileIcon");
    transitionSprite = FindChild("Transition");
    player = GetFactory()->FindGameObjectHandleWithTag("Player");
    if (player == nullptr)
    {
        missing.Report(cName, "object tagged \"Player\"");
    }
    glitchHp = FindNamed("GlitchPlayerHP");
    chargeGauge = FindNamed("ChargeDia");
    chargeBar = FindNamed("ChargeBar");
    chargeCountText = FindNamed("ChargeText");
    chargeIcons.clear();
    // Without the bar its icons are not looked up, which spares five further reports; the empty
    // list then makes both charge steps return early.
    if (chargeBar != nullptr)
    {
        for (int i = 1; i <= cChargeIconCount; ++i)
        {
            // A miss is stored as null as well, so icon n stays at index n - 1.
            chargeIcons.push_back(FindNamed("ChargeBullet" + std::to_string(i)));
        }
    }
    heart1 = FindNamed("Heart1");
    heart2 = FindNamed("Heart2");
    heart3 = FindNamed("Heart3");
    hearts = 3;
    lastChargeIcon = nullptr;
    graphics::GetInstance().textManager.setEnabled(true);
    CommonShipSys* const ship = ComponentOf<CommonShipSys>(player);
    if (ship != nullptr)
    {
        // Taken once: StepHullBar measures against this value and holds the bar still while it is
        // zero.
        maxHull = ship->maxHullHealth;
    }
    else if (player != nullptr)
    {
        missing.Report(cName, "CommonShipSys on the player");
    }
    // The bar starts transparent; PlayGlitchIntro fades it in once hpFadeIn is raised below, which
    // needs a glitch sprite.
    SetAlpha(hpBar, 0.0f);
    SpriteComponent* const glitch = ComponentOf<SpriteComponent>(glitchHp);
    if (glitch != nullptr)
    {
        glitch->isPlaying = true;
        hpFadeIn = true;
    }
    markerIdle = false;
    markerClock.TimerStart();
    SpriteComponent* const marker = ComponentOf<SpriteComponent>(weaponMarker);
    if (marker != nullptr)
    {
        marker->isPlaying = true;
    }
}

void PlayerUI::Update()
{
    const float dt = ZTime::GetInstance().deltaTime;
    PlayGauge();
    ShowChargeGained();
    ShowChargeSpent();
    PlayGlitchIntro(dt);
    PlayTransition();
    StepHullBar(dt);
    RestMarker();
}

GameObject* PlayerUI::ChargeIcon(const int number) const
{
    if (number < 1 || number > static_cast<int>(chargeIcons.size()))
    {
        return nullptr;
    }
    return chargeIcons[number - 1];
}

// Plays the gauge once per request. Its end also releases chargeGainLock, and until then UseCharge
// refuses to spend.
void PlayerUI::PlayGauge()
{
    SpriteComponent* const gauge = ComponentOf<SpriteComponent>(chargeGauge);
    if (!gaugeAnimPending || gauge == nullptr)
    {
        return;
    }
    gauge->isPlaying = true;
    if (AtLastFrame(*gauge))
    {
        // Rewound because a gauge left on its last frame would end the next run at its first
        // check.
        gauge->currentFrame = 0;
        gauge->isPlaying = false;
        gaugeAnimPending = false;
        chargeGainLock = false;
    }
}

// Plays the icon whose number equals chargeCount, so the count must already include the new
// charge: a count of 3 plays icon 3. A count below 1, above maxCharges or beyond the icons held
// draws nothing and leaves the flag raised.
void PlayerUI::ShowChargeGained()
{
    if (!chargeUpPending || chargeCount < 1 || chargeCount > maxCharges ||
        static_cast<int>(chargeIcons.size()) < chargeCount)
    {
        return;
    }
    lastChargeIcon = ChargeIcon(chargeCount);
    SpriteComponent* const icon = ComponentOf<SpriteComponent>(lastChargeIcon);
    if (icon == nullptr)
    {
        return;
    }
    icon->color.w = 1.0f;
    icon->textureName = "ChargeBulletUp";
    icon->isPlaying = true;
    if (AtLastFrame(*icon))
    {
        icon->isPlaying = false;
        chargeUpPending = false;
    }
}

// Runs on the count already lowered: with 2 charges left, icon 3 is the one that plays. The guard
// therefore needs one icon more than the count.
void PlayerUI::ShowChargeSpent()
{
    if (!chargeDownPending || static_cast<int>(chargeIcons.size()) <= chargeCount)
    {
        return;
    }
    lastChargeIcon = ChargeIcon(chargeCount + 1);
    SpriteComponent* const icon = ComponentOf<SpriteComponent>(lastChargeIcon);
    if (icon == nullptr)
    {
        return;
    }
    icon->textureName = "ChargeBulletDown";
    for (GameObject* const other : chargeIcons)
    {
        SetAlpha(other, 1.0f);
    }
    icon->isPlaying = true;
    if (AtLastFrame(*icon))
    {
        // Hidden only at the end, so the icon stays visible while its animation runs.
        icon->color.w = 0.0f;
        icon->isPlaying = false;
        chargeDownPending = false;
    }
}

// Hides the glitch sprite when its run ends and, independently, fades the bar in: 0.5 a second for
// 2 seconds takes alpha from 0 to about 1. The limit is tested before adding, so the last step may
// land slightly above 1.
void PlayerUI::PlayGlitchIntro(const float dt)
{
    SpriteComponent* const glitch = ComponentOf<SpriteComponent>(glitchHp);
    if (glitch != nullptr && AtLastFrame(*glitch))
    {
        glitch->isPlaying = false;
        glitch->currentFrame = 0;
        glitch->color.w = 0.0f;
    }
    SpriteComponent* const bar = ComponentOf<SpriteComponent>(hpBar);
    if (!hpFadeIn || bar == nullptr)
    {
        return;
    }
    if (fadeTimer < cFadeSeconds && bar->color.w <= 1.0f)
    {
        bar->color.w += cFadeRate * dt;
        fadeTimer += dt;
    }
    else
    {
        fadeTimer = 0.0f;
    }
}

// Plays the sprite once per request and parks it on frame 1; left on its last frame, it would end
// the next run at once.
void PlayerUI::PlayTransition()
{
    SpriteComponent* const sprite = ComponentOf<SpriteComponent>(transitionSprite);
    if (!transitionPending || sprite == nullptr)
    {
        return;
    }
    sprite->isPlaying = true;
    if (AtLastFrame(*sprite))
    {
        sprite->isPlaying = false;
        sprite->currentFrame = 1;
        transitionPending = false;
    }
}

// Without a full hull to measure by there is no fraction to show.
void PlayerUI::StepHullBar(const float dt)
{
    CommonShipSys* const ship = ComponentOf<CommonShipSys>(player);
    SpriteComponent* const bar = ComponentOf<SpriteComponent>(hpBar);
    if (ship == nullptr)
    {
        return;
    }
    // Copied before the bar is checked, so hull follows the ship even with no bar to draw.
    hull = ship->currHullHealth;
    if (bar == nullptr || maxHull <= 0.0f)
    {
        return;
    }
    // Frames count damage: 75 of 100 hull gives frame 100 - 75 = 25. An empty hull gives 100, one
    // past the last frame, so the check below holds the bar at 99.
    const int target = static_cast<int>(100.0f - hull / maxHull * 100.0f);
    const int frame = bar->currentFrame;
    if (frame < target)
    {
        if (frame >= cLastHullFrame)
        {
            bar->currentFrame = cLastHullFrame;
            return;
        }
        // At most one frame passes per Update, however long dt is. With updates of 0.004 s, the
        // 0.01 s timer lets every third one advance the bar.
        hpStepTimer -= dt;
        if (hpStepTimer <= 0.0f)
        {
            bar->currentFrame = frame + 1;
            hpStepTimer = cHullStep;
        }
    }
    else if (frame > target)
    {
        // Frames only step upward, so after a repair the bar returns to full and climbs to the new
        // target over the following updates.
        bar->currentFrame = 0;
    }
}

// The Update that finds the time up only sets markerIdle. Later ones hold the marker on frame 0
// until SetWeapon clears the flag.
void PlayerUI::RestMarker()
{
    if (!markerIdle)
    {
        if (markerClock.TimeSinceStart() >= cMarkerSeconds)
        {
            markerIdle = true;
        }
        return;
    }
    SpriteComponent* const marker = ComponentOf<SpriteComponent>(weaponMarker);
    if (marker != nullptr)
    {
        marker->currentFrame = 0;
        marker->isPlaying = false;
    }
}

GameObject* PlayerUI::WeaponIcon(const int weaponType) const
{
    switch (weaponType)
    {
    case Laser:
        return laserIcon;
    case Missile:
        return missileIcon;
    case Kinetic:
        return kineticIcon;
    default:
        return nullptr;
    }
}

void PlayerUI::SetWeapon(const int weaponType)
{
    selectedWeapon = weaponType;
    GameObject* const icon = WeaponIcon(weaponType);
    Transform* const iconTransform = ComponentOf<Transform>(icon);
    Transform* const markerTransform = ComponentOf<Transform>(weaponMarker);
    if (iconTransform != nullptr && markerTransform != nullptr)
    {
        markerTransform->m_position = iconTransform->m_position;
    }
    // The flag and the clock go together: on a marker already at rest, resetting just one of them
    // would let RestMarker stop it again almost at once.
    markerIdle = false;
    markerClock.TimerStart();
    SpriteComponent* const marker = ComponentOf<SpriteComponent>(weaponMarker);
    if (marker != nullptr)
    {
        marker->isPlaying = true;
    }
}

// Call this before SetAmmo, which works out its percentage only when a value arrives; a new
// maximum alone does not refresh the icons.
void PlayerUI::SetMaxAmmo(const float laser, const float missile, const float kinetic)
{
    maxAmmo[Laser] = laser;
    maxAmmo[Missile] = missile;
    maxAmmo[Kinetic] = kinetic;
}

// A weapon without a maximum reads empty, so its icon warns.
void PlayerUI::SetAmmo(const int weaponType, const float value)
{
    ammo[weaponType] = value;
    const float maximum = maxAmmo[weaponType];
    // Truncated before the comparison: 20.9 percent becomes 20 and warns, 25 does not. Testing the
    // maximum first also avoids a division by zero.
    const int percent = maximum > 0.0f ? static_cast<int>(value / maximum * 100.0f) : 0;
    SpriteComponent* const icon = ComponentOf<SpriteComponent>(WeaponIcon(weaponType));
    if (icon == nullptr)
    {
        return;
    }
    if (percent > cLowAmmoPercent)
    {
        icon->currentFrame = 0;
        icon->isPlaying = false;
    }
    else
    {
        icon->isPlaying = true;
    }
}

void PlayerUI::WriteChargeText()
{
    TextComponent* const text = ComponentOf<TextComponent>(chargeCountText);
    if (text != nullptr)
    {
        text->m_data.text = std::to_string(chargeCount);
    }
}

// Spends one charge in a fixed order: finish the previous icon, lower the count, rewind the spent
// icon, then raise the flag for ShowChargeSpent. While the gain lock holds nothing happens, and
// with no charges left only a sound plays.
void PlayerUI::UseCharge()
{
    if (chargeGainLock)
    {
        return;
    }
    if (chargeCount <= 0)
    {
        SoundManager::GetInstance().PlayAudio("Quibb_NEW_8", false, 0.0f);
        return;
    }
    SpriteComponent* const last = ComponentOf<SpriteComponent>(lastChargeIcon);
    if (last != nullptr)
    {
        // Jumps to the end frame, so the previous icon does not freeze halfway when another takes
        // over.
        last->currentFrame = last->endFrame;
        last->isPlaying = false;
    }
    --chargeCount;
    WriteChargeText();
    // The count is already lowered, so + 1 names the charge just spent: 3 became 2, and icon 3 is
    // rewound. Otherwise ShowChargeSpent could meet its last frame straight away and skip the
    // animation.
    SpriteComponent* const spent = ComponentOf<SpriteComponent>(ChargeIcon(chargeCount + 1));
    if (spent != nullptr)
    {
        spent->currentFrame = 0;
    }
    chargeDownPending = true;
}

// Lost hearts are dimmed, not hidden: a count of 2 gives alphas 1, 1 and 0.5. A count outside 0 to
// 3 leaves the sprites as they are.
void PlayerUI::UpdateHearts()
{
    if (hearts < 0 || hearts > 3)
    {
        return;
    }
    GameObject* const shown[] = { heart1, heart2, heart3 };
    for (int i = 0; i < 3; ++i)
    {
        SetAlpha(shown[i], i < hearts ? 1.0f : 0.5f);
    }
}
