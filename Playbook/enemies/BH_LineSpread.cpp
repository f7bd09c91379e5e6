/*
 * Times a bullet from its first updates, then instantiates the bullet's own prefab again and again
 * and hands each copy the original's position, direction and turn rate with a changed starting
 * speed. The original stays in play as bullet 0 of the line, and cloneIndex numbers the others.
 * Start looks up the "Mgr" object first, because each clone is passed to WatchBullet together with
 * it.
 */
#include "enemies/BH_LineSpread.h"

#include "enemies/BulletHell_BaseBullet.h"
#include "enemies/BulletHellRules.h"
#include "reflection/ClassRegistry.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"

namespace
{

// Registration runs as the initialiser of this constant, at static initialisation; the comma
// operator supplies the value, which nothing reads.
[[maybe_unused]] const bool cRegistered = (RegisterComponentType<BH_LineSpread>(), true);

const int cLinear = 0;
const int cSquared = 1;

} // namespace

BH_LineSpread::BH_LineSpread()
{
    Reflect();
}

BH_LineSpread::BH_LineSpread(const BH_LineSpread& other)
    : Monobehaviour(other)
    , initDur(other.initDur)
    , bulletCount(other.bulletCount)
    , velIncrementPolicy(other.velIncrementPolicy)
    , velIncrement(other.velIncrement)
    , spawnsClones(other.spawnsClones)
    , cloneIndex(other.cloneIndex)
    , spawnTimer(other.spawnTimer)
    , mgr(other.mgr)
    , missing(other.missing)
{
    Reflect();
}

void BH_LineSpread::Reflect()
{
    AddVariable("initDur", &initDur);
    AddVariable("bulletCount", &bulletCount);
    AddVariable("velIncrementPolicy", &velIncrementPolicy);
    AddVariable("velIncrement", &velIncrement);
}

Component* BH_LineSpread::GetClass()
{
    return new BH_LineSpread();
}

Component* BH_LineSpread::Clone()
{
    return new BH_LineSpread(*this);
}

BH_LineSpread::~BH_LineSpread() = default;

void BH_LineSpread::Start()
{
    mgr = GetFactory()->FindGameObjectHandleWithTag("Mgr");
}

void BH_LineSpread::Update()
{
    if (!spawnsClones)
    {
        return;
    }
    spawnTimer += ZTime::GetInstance().deltaTime;
    if (initDur > spawnTimer)
    {
        return;
    }
    // Counting starts at 1 because the original is one of the bullets: a bulletCount of 4 makes
    // clones 1, 2 and 3. cloneIndex then stays at 4, so later frames make none. A failed clone
    // still uses up its index and leaves a gap in the line.
    while (cloneIndex < bulletCount)
    {
        MakeClone();
        cloneIndex += 1;
    }
}

void BH_LineSpread::MakeClone()
{
    BulletHell_BaseBullet* const placed = owner->GetComponent<BulletHell_BaseBullet>();
    Transform* const placedTransform = owner->GetComponent<Transform>();
    if (placed == nullptr || placedTransform == nullptr)
    {
        missing.Report("BH_LineSpread", "BulletHell_BaseBullet and Transform on \"" + owner->name + "\"");
        return;
    }
    const GameObjectHolder clone(GetFactory()->InstantiatePrefabHandle(owner->GetPrefabName()));
    if (clone == nullptr)
    {
        missing.Report("BH_LineSpread", "clone of the prefab \"" + owner->GetPrefabName() + "\": skipped");
        return;
    }
    WatchBullet(mgr, clone);
    Transform* const cloneTransform = (*clone)->GetComponent<Transform>();
    if (cloneTransform != nullptr)
    {
        cloneTransform->m_position = placedTransform->m_position;
    }
    BH_LineSpread* const spread = (*clone)->GetComponent<BH_LineSpread>();
    if (spread != nullptr)
    {
        // Each clone comes from the same prefab, so it carries this component with spawnsClones at
        // its default of true; left on, it would start a line of its own.
        spread->spawnsClones = false;
    }
    BulletHell_BaseBullet* const bullet = (*clone)->GetComponent<BulletHell_BaseBullet>();
    if (bullet == nullptr)
    {
        return;
    }
    bullet->moveDir = placed->moveDir;
    bullet->presetDir = true;
    bullet->upDir = placedTransform->ApplyTRS().Basis3Y().Normalized();
    bullet->angularVel = placed->angularVel;
    const float index = static_cast<float>(cloneIndex);
    // With speed 10 and velIncrement 0.4 the step is 4: linear clones gain 4, 8 and 12, squared
    // ones 4, 16 and 36. Another policy value adds nothing.
    const float step = placed->speed * velIncrement;
    if (velIncrementPolicy == cLinear)
    {
        bullet->initSpeed += index * step;
    }
    else if (velIncrementPolicy == cSquared)
    {
        bullet->initSpeed += index * index * step;
    }
}
