#include "physics/PhysicsSystem.h"

#include "physics/BoxCollider.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

#include <cmath>

using MathLib::ZVector3;

namespace
{

// Shapes that overlap by no more than this are not pushed apart.
const float cOverlapSlack = 0.01f;
// The box-sphere push is this long whatever the step.
const float cBoxSphereStep = 0.01667f;

bool Frozen(const Rigidbody& body)
{
    return body.freezePos.x != 0.0f;
}

bool Moving(const Rigidbody& body)
{
    return body.velocity != ZVector3();
}

bool Finite(const ZVector3& v)
{
    return v.Valid();
}

// The body a side of a pair moves and the Transform that moves with it: the
// collider's own object's, as physics keeps them, or those of a root.
class Side
{
public:
    Side(Collider& collider, GameObject* root)
        : body(root != nullptr ? root->GetComponent<Rigidbody>() : collider.OwnerBody())
        , transform(root != nullptr ? root->GetComponent<Transform>() : collider.OwnerTransform())
    {
    }

    bool       Complete() const { return body != nullptr && transform != nullptr; }

    Rigidbody* body = nullptr;
    Transform* transform = nullptr;
};

// One box of a box pair with its body and the Transform moved for it, and
// the velocity it leaves with.
class BoxSide
{
public:
    const OBB* box = nullptr;
    Rigidbody* body = nullptr;
    Transform* transform = nullptr;
    ZVector3   velocity;
};

// A step back along the body's own motion when that widens the gap to the
// other centre, else the fallback.
ZVector3 StepBack(const Transform& transform, const Rigidbody& body, float length, const ZVector3& otherCentre,
                  float gapSq, const ZVector3& fallback)
{
    const ZVector3 back = transform.m_position - body.velocity.Normalized() * length;
    return (back - otherCentre).LengthSq() > gapSq ? back : fallback;
}

// The elastic exchange between two point masses along n, whatever the sign
// of the approach; skipped when the masses sum to zero.
void Exchange(const ZVector3& n, const Rigidbody& a, const Rigidbody& b, ZVector3& velocityA, ZVector3& velocityB)
{
    velocityA = a.velocity;
    velocityB = b.velocity;
    const float total = a.mass + b.mass;
    if (total == 0.0f)
    {
        return;
    }
    const float approach = n.Dot(a.velocity) - n.Dot(b.velocity);
    const float share = 2.0f * approach / total;
    velocityA = a.velocity - n * (b.mass * share);
    velocityB = b.velocity + n * (a.mass * share);
}

// An inelastic body takes the pair's momentum-weighted velocity; with no
// mass between them, the undivided sum.
void Share(const Rigidbody& a, const Rigidbody& b, ZVector3& velocityA, ZVector3& velocityB)
{
    if (a.haveElasticCollision && b.haveElasticCollision)
    {
        return;
    }
    const ZVector3 common = (velocityA * a.mass + velocityB * b.mass) / (a.mass + b.mass);
    if (!a.haveElasticCollision)
    {
        velocityA = common;
    }
    if (!b.haveElasticCollision)
    {
        velocityB = common;
    }
}

// Half the unit direction of the body's motion (zero at rest, or when it
// runs across d); reach is how far it runs along d in the step.
ZVector3 Backing(const Rigidbody& body, const ZVector3& d, float dt, float& reach)
{
    reach = std::fabs(dt * body.velocity.Dot(d));
    return (body.velocity * reach).Normalized() * 0.5f;
}

// The outward normal of the larger box's face beyond which the smaller box's
// face centres reach furthest, the first found on ties. Faces without a
// normal (a box flat on an axis) take no part; with none left it is zero.
ZVector3 FaceNormal(const OBB& larger, const OBB& smaller)
{
    const FrustumShape planes(larger);
    const std::vector<ZVector3> k = smaller.GetCorners();
    // The -u0, +u0, +u1, -u1, +u2, -u2 faces, each from two opposite corners.
    const ZVector3 centres[6] = { (k[0] + k[7]) * 0.5f, (k[1] + k[6]) * 0.5f, (k[2] + k[7]) * 0.5f,
                                  (k[0] + k[5]) * 0.5f, (k[0] + k[2]) * 0.5f, (k[4] + k[6]) * 0.5f };
    bool found = false;
    float deepest = 0.0f;
    ZVector3 inward;
    for (const ZVector3& centre : centres)
    {
        for (const MathLib::ZVector4& plane : planes.planes)
        {
            const ZVector3 normal = plane.GetVec3();
            const float normalSq = normal.LengthSq();
            if (normalSq == 0.0f)
            {
                continue;
            }
            const float depth = (normal.Dot(centre) - plane.w) / normalSq;
            if (!found || depth < deepest)
            {
                found = true;
                deepest = depth;
                inward = normal;
            }
        }
    }
    return (-inward).Normalized();
}

// What a resolver writes, held back until every value is known to be
// finite: then all of it is written, else none.
class Outcome
{
public:
    void Move(Transform* transform, const ZVector3& position)
    {
        finite = finite && Finite(position);
        moves[moveCount++] = Placement{ transform, position };
    }

    void SetVelocity(Rigidbody* body, const ZVector3& velocity)
    {
        finite = finite && Finite(velocity);
        velocities[velocityCount++] = Motion{ body, velocity };
    }

    void SetSpin(Rigidbody* body, const ZVector3& spin)
    {
        finite = finite && Finite(spin);
        spins[spinCount++] = Motion{ body, spin };
    }

    void AddContact(const Contact& made)
    {
        finite = finite && Finite(made.point) && Finite(made.normal) && std::isfinite(made.depth);
        contact = made;
        hasContact = true;
    }

    void Stop(Rigidbody* a, Rigidbody* b)
    {
        stopped[0] = a;
        stopped[1] = b;
    }

    void Apply(Collision& record) const
    {
        if (!finite)
        {
            return;
        }
        for (int k = 0; k < moveCount; ++k)
        {
            moves[k].transform->m_position = moves[k].position;
        }
        for (int k = 0; k < velocityCount; ++k)
        {
            velocities[k].body->velocity = velocities[k].value;
        }
        for (int k = 0; k < spinCount; ++k)
        {
            spins[k].body->angularVelocity = spins[k].value;
        }
        for (Rigidbody* const body : stopped)
        {
            if (body != nullptr)
            {
                body->acceleration = ZVector3();
            }
        }
        if (hasContact)
        {
            record.contacts.push_back(contact);
        }
    }

private:
    struct Placement
    {
        Transform* transform = nullptr;
        ZVector3   position;
    };
    struct Motion
    {
        Rigidbody* body = nullptr;
        ZVector3   value;
    };

    bool       finite = true;
    Placement  moves[2];
    int        moveCount = 0;
    Motion     velocities[2];
    int        velocityCount = 0;
    Motion     spins[2];
    int        spinCount = 0;
    Rigidbody* stopped[2] = {};
    Contact    contact;
    bool       hasContact = false;
};

} // namespace

// Spheres step back by dt along their own motion, or along the centre line;
// while both objects' own bodies cool down after an inelastic contact, that
// push is all.
void PhysicsSystem::ResolveSphereSphere(Collision& record, float dt)
{
    SphereCollider* const a = dynamic_cast<SphereCollider*>(record.colliderA);
    SphereCollider* const b = dynamic_cast<SphereCollider*>(record.colliderB);
    if (a == nullptr || b == nullptr || record.bodyA == nullptr || record.bodyB == nullptr)
    {
        return;
    }
    const Side sideA(*a, a->mApplyToParent ? RootOf(a->owner) : nullptr);
    const Side sideB(*b, b->mApplyToParent ? RootOf(b->owner) : nullptr);
    if (!sideA.Complete() || !sideB.Complete())
    {
        return;
    }
    Rigidbody& bodyA = *sideA.body;
    Rigidbody& bodyB = *sideB.body;
    const ZVector3 centreA = a->m_sphere.mCenter;
    const ZVector3 centreB = b->m_sphere.mCenter;
    const float reach = a->m_sphere.mRadius + b->m_sphere.mRadius;
    const ZVector3 apart = centreA - centreB;
    const float gap = apart.Length();
    const float gapSq = apart.LengthSq();
    const ZVector3 n = apart.Normalized();

    Outcome outcome;
    if (gap - reach < -cOverlapSlack)
    {
        const ZVector3& positionA = sideA.transform->m_position;
        const ZVector3& positionB = sideB.transform->m_position;
        const bool moving = Moving(bodyA) || Moving(bodyB);
        if (!Frozen(bodyA))
        {
            outcome.Move(sideA.transform, moving ? StepBack(*sideA.transform, bodyA, dt, centreB, gapSq, positionA + n * dt)
                                                 : positionA + n * dt);
        }
        if (!Frozen(bodyB))
        {
            outcome.Move(sideB.transform, moving ? StepBack(*sideB.transform, bodyB, dt, centreA, gapSq, positionB - n * dt)
                                                 : positionB - n * dt);
        }
    }
    if (record.bodyA->contactCooldown > 0.0f && record.bodyB->contactCooldown > 0.0f)
    {
        outcome.Apply(record);
        return;
    }

    ZVector3 velocityA;
    ZVector3 velocityB;
    Exchange(n, bodyA, bodyB, velocityA, velocityB);
    Contact contact;
    contact.point = centreA + record.bodyA->velocity.Normalized() * dt;
    contact.normal = n;
    contact.depth = reach - gap;
    outcome.AddContact(contact);
    if (!a->mApplyToParent && !b->mApplyToParent)
    {
        const float spin = 5.0f * (bodyA.velocity.Length() + bodyB.velocity.Length());
        outcome.SetSpin(&bodyA, (centreA - contact.point).Cross(n).Normalized() * spin);
        outcome.SetSpin(&bodyB, (centreB - contact.point).Cross(n).Normalized() * spin);
    }
    Share(bodyA, bodyB, velocityA, velocityB);
    outcome.SetVelocity(&bodyA, velocityA);
    outcome.SetVelocity(&bodyB, velocityB);
    outcome.Stop(&bodyA, &bodyB);
    outcome.Apply(record);
}

// The box first whichever collider of the record it is. The push is a fixed
// length, the overlap is judged by the length of the half-extent vector and
// the contact point lies on the box's world-axis bounds, not its faces.
void PhysicsSystem::ResolveBoxSphere(Collision& record)
{
    BoxCollider* box = dynamic_cast<BoxCollider*>(record.colliderA);
    SphereCollider* sphere = dynamic_cast<SphereCollider*>(record.colliderB);
    if (box == nullptr)
    {
        box = dynamic_cast<BoxCollider*>(record.colliderB);
        sphere = dynamic_cast<SphereCollider*>(record.colliderA);
    }
    if (box == nullptr || sphere == nullptr || box->OwnerBody() == nullptr || sphere->OwnerBody() == nullptr)
    {
        return;
    }
    Rigidbody* const boxBody = Side(*box, box->mApplyToParent ? RootOf(box->owner) : nullptr).body;
    Rigidbody* const sphereBody = sphere->OwnerBody();
    Transform* const boxTransform = box->OwnerTransform();
    Transform* const sphereTransform = sphere->OwnerTransform();
    if (boxBody == nullptr || boxTransform == nullptr || sphereTransform == nullptr)
    {
        return;
    }
    const ZVector3 c = box->m_box.c;
    const ZVector3 e = box->m_box.e;
    const ZVector3 s = sphere->m_sphere.mCenter;
    const float r = sphere->m_sphere.mRadius;
    const float gap = (c - s).Length();
    const float gapSq = (c - s).LengthSq();
    const ZVector3 dir = (c - s).Normalized();

    Outcome outcome;
    if (gap - (e.Length() + r) < -cOverlapSlack)
    {
        const float t = cBoxSphereStep;
        const ZVector3& boxPosition = boxTransform->m_position;
        const ZVector3& spherePosition = sphereTransform->m_position;
        const bool moving = Moving(*boxBody) || Moving(*sphereBody);
        if (!Frozen(*boxBody))
        {
            outcome.Move(boxTransform, moving ? StepBack(*boxTransform, *boxBody, t, s, gapSq, boxPosition + dir * t)
                                              : boxPosition + dir * t);
        }
        if (!Frozen(*sphereBody))
        {
            outcome.Move(sphereTransform, moving ? StepBack(*sphereTransform, *sphereBody, t, c, gapSq,
                                                            spherePosition - dir * t)
                                                 : spherePosition - dir * t);
        }
    }
    ZVector3 closest;
    for (unsigned k = 0; k < 3; ++k)
    {
        const float low = std::fmin(c[k] - e[k], c[k] + e[k]);
        const float high = std::fmax(c[k] - e[k], c[k] + e[k]);
        closest[k] = s[k] < low ? low : (s[k] > high ? high : s[k]);
    }
    Contact contact;
    contact.point = closest;
    contact.normal = (closest - s).Normalized();
    contact.depth = r - (closest - s).Length();
    outcome.AddContact(contact);

    ZVector3 boxVelocity;
    ZVector3 sphereVelocity;
    Exchange(contact.normal, *boxBody, *sphereBody, boxVelocity, sphereVelocity);
    Share(*boxBody, *sphereBody, boxVelocity, sphereVelocity);
    outcome.SetVelocity(boxBody, boxVelocity);
    outcome.SetVelocity(sphereBody, sphereVelocity);
    outcome.Stop(boxBody, sphereBody);
    outcome.Apply(record);
}

// Both boxes back off half a unit step along their motion. With the first
// body frozen, or the second frozen on y, they exchange along their motion
// by how far each runs toward the other; else along the larger box's face
// normal, both subtracting. Every unfrozen body leaves with the reverse.
void PhysicsSystem::ResolveBoxBox(Collision& record, float dt)
{
    BoxCollider* const a = dynamic_cast<BoxCollider*>(record.colliderA);
    BoxCollider* const b = dynamic_cast<BoxCollider*>(record.colliderB);
    if (a == nullptr || b == nullptr)
    {
        return;
    }
    BoxSide first;
    first.box = &a->m_box;
    first.body = a->mApplyToParent ? Side(*a, RootOf(a->owner)).body : record.bodyA;
    first.transform = record.transformA;
    BoxSide second;
    second.box = &b->m_box;
    second.body = b->mApplyToParent ? Side(*b, RootOf(b->owner)).body : record.bodyB;
    second.transform = record.transformB;
    if (first.body == nullptr || second.body == nullptr || first.transform == nullptr || second.transform == nullptr)
    {
        return;
    }
    const ZVector3 nearA = ClosestPointOnObb(*first.box, second.box->c);
    const ZVector3 d = ClosestPointOnObb(*second.box, nearA) - nearA;

    Outcome outcome;
    const bool simple = first.body->freezePos.x != 0.0f || second.body->freezePos.y != 0.0f;
    // The simple branch keeps the record's order: the first box as the larger.
    const bool secondLarger = second.box->e.Length() > first.box->e.Length();
    BoxSide& larger = simple || !secondLarger ? first : second;
    BoxSide& smaller = &larger == &first ? second : first;
    Rigidbody& bodyL = *larger.body;
    Rigidbody& bodyS = *smaller.body;
    float reachL = 0.0f;
    float reachS = 0.0f;
    const ZVector3 backL = Backing(bodyL, d, dt, reachL);
    const ZVector3 backS = Backing(bodyS, d, dt, reachS);
    if (!Frozen(bodyL))
    {
        outcome.Move(larger.transform, larger.transform->m_position - backL * dt);
    }
    if (!Frozen(bodyS))
    {
        outcome.Move(smaller.transform, smaller.transform->m_position - backS * dt);
    }
    larger.velocity = bodyL.velocity;
    smaller.velocity = bodyS.velocity;
    const float total = bodyL.mass + bodyS.mass;
    if (total != 0.0f && simple)
    {
        const float share = 2.0f * (reachL - reachS) / total;
        larger.velocity = bodyL.velocity - backL * (bodyS.mass * share);
        smaller.velocity = bodyS.velocity - backS * (bodyL.mass * share);
    }
    else if (total != 0.0f)
    {
        const ZVector3 n = FaceNormal(*larger.box, *smaller.box);
        const float share = 2.0f * (n.Dot(bodyL.velocity) - n.Dot(bodyS.velocity)) / total;
        larger.velocity = bodyL.velocity - n * (bodyS.mass * share);
        smaller.velocity = bodyS.velocity - n * (bodyL.mass * share);
    }
    Share(bodyL, bodyS, larger.velocity, smaller.velocity);
    for (const BoxSide* const side : { &larger, &smaller })
    {
        if (!Frozen(*side->body))
        {
            outcome.SetVelocity(side->body, -side->velocity);
        }
    }
    outcome.Stop(&bodyL, &bodyS);
    outcome.Apply(record);
}
