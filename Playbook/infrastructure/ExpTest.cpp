/*
 * Bursts a prefab into short-lived pieces. Start makes the pieces, places them at the owner,
 * pushes each with a random force and records its handle, life and decay in pieces. Update ages
 * those records by the frame time, shrinking and slowing each piece until its life or size runs
 * out. An Update that finds no record left destroys the owner, which is also what happens when
 * Start made nothing.
 */
#include "infrastructure/ExpTest.h"

#include "infrastructure/Missing.h"
#include "math/Random.h"
#include "physics/Rigidbody.h"
#include "reflection/ClassRegistry.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"

using MathLib::ZVector3;

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<ExpTest>(), true);

const float cVarianceStep = 0.1f;
const float cDrag = 0.01f;

// A draw below variance. The draw is taken in every case, so that the draws
// after it do not depend on it; a variance of 0 or less adds nothing.
int Draw(int variance)
{
    const int drawn = MathLib::Rand();
    return variance > 0 ? drawn % variance : 0;
}

// Negative for a draw of 50 or less out of each hundred.
float Sign()
{
    // The remainders 0 to 50 are 51 values, so slightly more than half of them give a negative
    // sign.
    return MathLib::Rand() % 100 <= 50 ? -1.0f : 1.0f;
}

} // namespace

ExpTest::ExpTest()
{
    Reflect();
}

ExpTest::ExpTest(const ExpTest& other)
    : Monobehaviour(other)
    , spawnAmnt(other.spawnAmnt)
    , lifetime(other.lifetime)
    , lifetimeVariance(other.lifetimeVariance)
    , scale(other.scale)
    , scaleVariance(other.scaleVariance)
    , force(other.force)
    , forceVariance(other.forceVariance)
    , decay(other.decay)
    , decayVariance(other.decayVariance)
    , pieces(other.pieces)
    , prefabName(other.prefabName)
{
    Reflect();
}

void ExpTest::Reflect()
{
    AddVariable("spawnAmnt", &spawnAmnt);
    AddVariable("lifetime", &lifetime);
    AddVariable("lifetimeVariance", &lifetimeVariance);
    AddVariable("scale", &scale);
    AddVariable("scaleVariance", &scaleVariance);
    AddVariable("force", &force);
    AddVariable("forceVariance", &forceVariance);
    AddVariable("decay", &decay);
    AddVariable("decayVariance", &decayVariance);
    AddVariable("prefabName", &prefabName);
}

Component* ExpTest::GetClass()
{
    return new ExpTest();
}

Component* ExpTest::Clone()
{
    return new ExpTest(*this);
}

ExpTest::~ExpTest() = default;

void ExpTest::Start()
{
    // Limits the report to one per Start, however many pieces lack a part.
    bool partsReported = false;
    for (int i = 0; i < spawnAmnt; ++i)
    {
        GameObject* const piece = GetFactory()->InstantiatePrefab(prefabName);
        if (piece == nullptr)
        {
            ReportMissing("ExpTest", "prefab \"" + prefabName + "\"");
            return;
        }
        if (!SpawnPiece(piece) && !partsReported)
        {
            ReportMissing("ExpTest", "Transform or Rigidbody on a piece of \"" + prefabName + "\"");
            partsReported = true;
        }
    }
}

bool ExpTest::SpawnPiece(GameObject* piece)
{
    // The random numbers are drawn before any component is looked up, so each piece uses nine of
    // them, three here and two per axis, even when it lacks a body or Transform.
    const int scaleDraw = Draw(scaleVariance);
    const int decayDraw = Draw(decayVariance);
    const int lifeDraw = Draw(lifetimeVariance);
    ZVector3 push;
    for (float* const axis : { &push.x, &push.y, &push.z })
    {
        // Drawn in its own statement because the order of two calls within one expression is not
        // fixed. The sign applies to the drawn part alone: a draw of 7 with sign -1 and force 2
        // gives -5.
        const float sign = Sign();
        *axis = static_cast<float>(Draw(forceVariance)) * sign + force;
    }

    Rigidbody* const body = piece->GetComponent<Rigidbody>();
    if (body != nullptr)
    {
        body->AddForce(push);
    }
    Transform* const transform = piece->GetComponent<Transform>();
    const Transform* const ownTransform = owner->GetComponent<Transform>();
    if (transform != nullptr)
    {
        // A scaleVariance of 5 draws 0 to 4, so a scale of 1 becomes 1.0 to 1.4, the same on each
        // axis.
        const float size = static_cast<float>(scaleDraw) * cVarianceStep + scale;
        transform->m_scale = ZVector3(size, size, size);
        if (ownTransform != nullptr)
        {
            transform->m_position = ownTransform->m_position;
        }
    }
    // Recorded even when a part is missing: a piece without a Transform fails AgePiece and is
    // destroyed at the next Update.
    pieces.push_back({ GetFactory()->GetGameObjectHandleByID(piece->id),
                       static_cast<float>(lifeDraw) * cVarianceStep + lifetime,
                       static_cast<float>(decayDraw) * cVarianceStep + decay });
    return body != nullptr && transform != nullptr;
}

void ExpTest::Update()
{
    const float dt = ZTime::GetInstance().deltaTime;
    for (std::size_t i = 0; i < pieces.size();)
    {
        if (AgePiece(pieces[i], dt))
        {
            ++i;
            continue;
        }
        if (pieces[i].object != nullptr)
        {
            (*pieces[i].object)->Destroy();
        }
        // The record moved into this place is aged in this frame too.
        pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (pieces.empty())
    {
        owner->Destroy();
    }
}

bool ExpTest::AgePiece(Piece& piece, float dt) const
{
    if (piece.object == nullptr)
    {
        return false;
    }
    Transform* const transform = (*piece.object)->GetComponent<Transform>();
    // Tested before this frame's ageing, so a piece that reaches zero lasts until the next Update:
    // a life of 0.25 with steps of 0.125 is used up in two and removed in the third. Checking x is
    // enough while the axes shrink equally from an equal size.
    if (piece.life <= 0.0f || transform == nullptr || transform->m_scale.x <= 0.0f)
    {
        return false;
    }
    const float shrink = piece.decay * dt;
    transform->m_scale -= ZVector3(shrink, shrink, shrink);
    Rigidbody* const body = (*piece.object)->GetComponent<Rigidbody>();
    if (body != nullptr)
    {
        // Pushes against the velocity in proportion to decay, so a piece with decay 0 neither
        // shrinks nor slows here.
        body->AddForce(-body->velocity * cDrag * piece.decay);
    }
    piece.life -= dt;
    return true;
}
