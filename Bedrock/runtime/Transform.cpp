/*
 * Turns an object's position, angles and scale into its model matrix, through its chain of
 * parents. ApplyTRS is the way in: it returns the stored matrix while m_matrixValid is set and
 * otherwise rebuilds it from the local, parent and joint parts, in that order. Component and
 * parent lookups are cached against the store generation. World position and scale come out of
 * each rebuild, while world angles are worked out when first asked for. LookAt writes a rotation
 * that the next rebuild uses in place of the angles.
 */
#include "runtime/Transform.h"

#include "factory/graphics/Graphics.h"
#include "factory/graphics/components/JointComponent.h"
#include "factory/graphics/components/MeshComponent.h"
#include "math/MathFunctions.h"
#include "math/Quaternion.h"
#include "physics/BoxCollider.h"
#include "physics/MeshCollider.h"
#include "physics/SphereCollider.h"
#include "runtime/ComponentOf.h"
#include "runtime/DecomposeMatrix.h"
#include "runtime/Factory.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"

#include <imgui.h>

#include <cmath>

using MathLib::ZMatrix4;
using MathLib::ZQuaternion;
using MathLib::ZVector3;

namespace
{

// Single precision and not quite pi / 180: rotations must match saved scenes.
const float cDegreesToRadians = 0.01745328f;

void SetRow(ZMatrix4& matrix, int row, const ZVector3& value)
{
    matrix.SetBasis(static_cast<unsigned>(row), value, 0.0f);
}

// The direction goes into one row, its cross product with up into the next
// row of the cycle 0, 1, 2, and that row crossed with the direction into the
// remaining one.
void SetLookRows(ZMatrix4& rotation, int directionRow, const ZVector3& direction, const ZVector3& up)
{
    // For directionRow 2, crossRow is 0 and lastRow is 1.
    const int crossRow = (directionRow + 1) % 3;
    const int lastRow = (directionRow + 2) % 3;
    // up need not be at right angles to the direction, only not parallel to it, since parallel
    // vectors have a zero cross product. The last row is made from the other two, which squares
    // the three up.
    const ZVector3 crossed = direction.Cross(up).Normalized();
    SetRow(rotation, directionRow, direction);
    SetRow(rotation, crossRow, crossed);
    SetRow(rotation, lastRow, crossed.Cross(direction).Normalized());
    rotation.SetBasis(3, 0.0f, 0.0f, 0.0f, 1.0f);
}

// std::sin and std::cos in sight of each other, where the compiler makes one
// sincos call of them; the same values as MathLib::Sin and MathLib::Cos.
ZQuaternion AxisQuaternion(int axis, float degrees)
{
    // A quaternion holds half the angle: 90 degrees give a half of about 0.785, and s and c are
    // both about 0.707.
    const float half = degrees * cDegreesToRadians * 0.5f;
    const float s = std::sin(half);
    const float c = std::cos(half);
    return ZQuaternion(axis == 0 ? s : 0.0f, axis == 1 ? s : 0.0f, axis == 2 ? s : 0.0f, c);
}

} // namespace

Transform::Transform()
{
    // World values and matrices are not registered, as a rebuild derives them.
    AddVariable("m_position", &m_position);
    AddVariable("m_rotationAxis", &m_rotationAxis);
    AddVariable("m_scale", &m_scale);
    AddVariable("m_rotation", &m_rotation);
    AddVariable("m_box.m_halfExtents", &m_box.m_halfExtents);
    AddVariable("m_box.e", &m_box.e);
}

Component* Transform::GetClass()
{
    return new Transform();
}

Component* Transform::Clone()
{
    return new Transform(*this);
}

void Transform::AddToImGUIPlusPlus()
{
    const ImVec4 cyan(0.0f, 1.0f, 1.0f, 1.0f);
    const ImVec4 red(1.0f, 0.0f, 0.0f, 1.0f);
    const ImVec4 green(0.0f, 1.0f, 0.0f, 1.0f);
    const ImVec4 blue(0.0f, 0.0f, 1.0f, 1.0f);
    ImGui::Separator();
    ImGui::TextColored(cyan, "World Coordinate");
    ImGui::TextColored(red, "pos X : %f", m_world_pos.x);
    ImGui::SameLine();
    ImGui::TextColored(red, "pos Y : %f", m_world_pos.y);
    ImGui::SameLine();
    ImGui::TextColored(red, "pos Z : %f", m_world_pos.z);
    // Asked through the accessor, because m_world_rot may be older than the last rebuild.
    const ZVector3 rotation = WorldRotation();
    ImGui::TextColored(green, "rot X : %f", rotation.x);
    ImGui::SameLine();
    ImGui::TextColored(green, "rot Y : %f", rotation.y);
    ImGui::SameLine();
    ImGui::TextColored(green, "rot Z : %f", rotation.z);
    ImGui::TextColored(blue, "scale X : %f", m_world_scale.x);
    ImGui::SameLine();
    ImGui::TextColored(blue, "scale Y : %f", m_world_scale.y);
    ImGui::SameLine();
    ImGui::TextColored(blue, "scale Z : %f", m_world_scale.z);
}

Transform::~Transform() = default;

ZMatrix4 Transform::ApplyTRS()
{
    // Component and parent lookups go through the owner; without one the last matrix is returned
    // as it stands.
    if (owner == nullptr)
    {
        return m_modelMatrix;
    }
    // Comes before the validity check, since a mesh or collider may have been added after the
    // matrix was built and the flags are read on both paths.
    RefreshOwnerScan();
    const JointComponent* const joint = m_scanJoint;
    if (m_matrixValid)
    {
        if (m_hasMesh && !m_hasCollider)
        {
            // RefreshBox reads m_scale itself, so the box follows a scale changed since the
            // rebuild although the matrix does not yet.
            RefreshBox();
        }
        return m_modelMatrix;
    }
    RebuildMatrices(joint);
    return m_modelMatrix;
}

void Transform::RefreshOwnerScan()
{
    // The owner is compared too, as the generation alone would not show that this transform now
    // belongs to another object. The cached joint is a raw pointer and relies on the generation
    // changing whenever components come or go.
    if (m_scanGeneration == Interface::storeGeneration && m_scanOwner == owner)
    {
        return;
    }
    m_scanJoint = ScanOwnerComponents();
    m_scanGeneration = Interface::storeGeneration;
    m_scanOwner = owner;
}

Transform* Transform::CurrentParentTransform()
{
    // A new owner->parentID must lead to a new lookup even if the generation stands still. A null
    // result is cached as well, so an object without a parent does not search every time.
    if (m_parentGeneration != Interface::storeGeneration || m_parentOwner != owner || m_parentID != owner->parentID)
    {
        m_parentTransform = FindParentTransform();
        m_parentGeneration = Interface::storeGeneration;
        m_parentOwner = owner;
        m_parentID = owner->parentID;
    }
    return m_parentTransform;
}

// One pass over the owner's few component names; a name is confirmed in the
// live store only when it is there.
JointComponent* Transform::ScanOwnerComponents()
{
    JointComponent* joint = nullptr;
    for (const std::map<std::string, int>::value_type& entry : owner->components)
    {
        const std::string& name = entry.first;
        if (name == "MeshComponent")
        {
            // The scan turns the mesh and collider flags on and never off, and once a flag is on
            // the || skips the store lookup. The joint, in contrast, is found anew by each scan.
            m_hasMesh = m_hasMesh || owner->GetComponent<MeshComponent>() != nullptr;
        }
        else if (name == "BoxCollider")
        {
            m_hasCollider = m_hasCollider || owner->GetComponent<BoxCollider>() != nullptr;
        }
        else if (name == "SphereCollider")
        {
            m_hasCollider = m_hasCollider || owner->GetComponent<SphereCollider>() != nullptr;
        }
        else if (name == "MeshCollider")
        {
            m_hasCollider = m_hasCollider || owner->GetComponent<MeshCollider>() != nullptr;
        }
        else if (name == "JointComponent")
        {
            joint = owner->GetComponent<JointComponent>();
        }
    }
    return joint;
}

ZMatrix4 Transform::AngleRotation(const ZVector3& degrees)
{
    const ZQuaternion qx = AxisQuaternion(0, degrees.x);
    const ZQuaternion qy = AxisQuaternion(1, degrees.y);
    const ZQuaternion qz = AxisQuaternion(2, degrees.z);
    // Quaternion products do not commute: another order would change the pose of objects turned
    // about more than one axis.
    return (qz * qy * qx).getMat();
}

void Transform::RebuildMatrices(const JointComponent* joint)
{
    ZMatrix4 scale;
    scale.Scale(m_scale);

    // While the game is paused the rotation holds still; a LookAt rotation
    // stands in for the angles once.
    if (!m_rotationGiven && !graphics::GetInstance().paused)
    {
        m_rotationMatrix = AngleRotation(m_rotationAxis);
        // Keeps the rotation last made from the angles; LookAt does not overwrite it.
        m_angleRotationMatrix = m_rotationMatrix;
    }
    // Read before scale and parent come in, so these are the axes of the object's own rotation.
    m_right = m_rotationMatrix.Basis3X();
    m_up = m_rotationMatrix.Basis3Y();
    m_forward = m_rotationMatrix.Basis3Z();

    ZMatrix4 translation;
    translation.Translate(m_position);

    // Must be saved before m_modelMatrix is overwritten below; it is the matrix of the last
    // rebuild.
    m_prevModelMatrix = m_modelMatrix;
    // Outermost part first, as with the parent: with scale 2, no rotation and position 10, a point
    // at 1 lands on 1 * 2 + 10 = 12, not on 22.
    const ZMatrix4 local = translation.Concat(m_rotationMatrix).Concat(scale);
    // Valid before the parent is asked, so a loop of parent ids ends here.
    m_matrixValid = true;
    m_rotationGiven = false;
    // Stored before ComposeParent, so in a loop of parent ids the inner ApplyTRS call returns this
    // local matrix and not the one of the last rebuild.
    m_modelMatrix = local;
    ComposeParent(local);

    DecomposeTranslationAndScale(m_hierarchyMatrix.ToFloats(), m_world_pos.ToFloats(), m_world_scale.ToFloats());
    m_worldRotationStale = true;
    if (m_hasMesh && !m_hasCollider)
    {
        RefreshBox();
    }
    // Comes last, so the world values and the box leave out this object's own bone, while its
    // children, which take m_modelMatrix through ApplyTRS, follow it.
    ApplyJoint(joint);
}

// The first live object filed under the parent id.
Transform* Transform::FindParentTransform() const
{
    if (owner->parentID == -1)
    {
        return nullptr;
    }
    GameObject* const parent = GetFactory()->GetGameObjectByID(owner->parentID);
    return ComponentOf<Transform>(parent);
}

void Transform::ComposeParent(const ZMatrix4& local)
{
    Transform* const parent = CurrentParentTransform();
    if (parent != nullptr)
    {
        // The parent brings itself up to date first, so it does not matter which of the two is
        // asked first in a frame.
        m_parentMatrix = parent->ApplyTRS();
        m_modelMatrix = m_parentMatrix.Concat(local);
        m_hierarchyMatrix = m_modelMatrix;
        return;
    }
    // m_modelMatrix already holds local here, and m_parentMatrix keeps its last value.
    m_hierarchyMatrix = local;
}

// Objects with a collider get their box from the collider instead.
void Transform::RefreshBox()
{
    m_box.c = m_world_pos;
    // A scale of 4 gives a half size of 2; the parent's scale does not enter.
    m_box.e = m_scale * 0.5f;
    // Normalized because the hierarchy matrix carries scale, and the box keeps its size in e
    // alone.
    m_box.u[0] = m_hierarchyMatrix.Basis3X().Normalized();
    m_box.u[1] = m_hierarchyMatrix.Basis3Y().Normalized();
    m_box.u[2] = m_hierarchyMatrix.Basis3Z().Normalized();
}

// A model that is missing or static, or a bone name the model lacks, leaves
// the matrix as it is.
void Transform::ApplyJoint(const JointComponent* joint)
{
    if (joint == nullptr)
    {
        return;
    }
    const std::map<unsigned, SceneFBX>& scenes = graphics::GetInstance().scenes;
    const std::map<unsigned, SceneFBX>::const_iterator model = scenes.find(static_cast<unsigned>(joint->m_SceneID));
    if (model == scenes.end() || !model->second.hasBones)
    {
        return;
    }
    const std::map<std::string, unsigned>::const_iterator bone = model->second.boneMapping.find(joint->m_JointName);
    // The index comes from one table and is used in another, so its range is checked first.
    if (bone == model->second.boneMapping.end() || bone->second >= model->second.boneInfo.size())
    {
        return;
    }
    // Joined on the inner side, so the bone acts in the model's own space before the object is
    // placed.
    m_modelMatrix = m_modelMatrix.Concat(model->second.boneInfo[bone->second].final);
}

void Transform::LookAt(ZVector3 direction, bool flip, ZVector3 up)
{
    // Row 2 takes the reverse of the direction: looking along (0, 0, 5) gives f = (0, 0, -1).
    const ZVector3 f = (-direction).Normalized();
    SetLookRows(m_rotationMatrix, 2, f, up);
    if (flip)
    {
        // Turns this row alone; the other two stay as built from f, so the handedness of the three
        // axes changes.
        SetRow(m_rotationMatrix, 2, -f);
    }
    // Keeps the next rebuild from overwriting the rotation with the angles. m_matrixValid is
    // untouched, so a matrix already built stays in use until that flag is cleared.
    m_rotationGiven = true;
}

void Transform::LookAt(ZVector3 direction, int axis, ZVector3 up)
{
    // Axis 0 puts the direction into row 2, axis 1 into row 0 and axis 2 into row 1.
    static const int cDirectionRows[] = { 2, 0, 1 };
    if (axis >= 0 && axis <= 2)
    {
        SetLookRows(m_rotationMatrix, cDirectionRows[axis], (-direction).Normalized(), up);
    }
    // Set for an axis out of range too: the old rotation matrix is then held for one rebuild.
    m_rotationGiven = true;
}

void Transform::LookAt(GameObject* target, bool flip, ZVector3 up)
{
    Transform* const targetTransform = ComponentOf<Transform>(target);
    if (targetTransform == nullptr)
    {
        return;
    }
    // The direction runs from this object to the target. The bool argument picks the flip
    // overload; an int would pick the axis one.
    LookAt(targetTransform->PlacedPosition() - PlacedPosition(), flip, up);
}

bool Transform::ProximityCheck(ZVector3 point, float radius)
{
    // Comparing squares saves a square root. A point exactly on the radius is outside: for 5 and
    // 5, 25 > 25 is false.
    return radius * radius > (PlacedPosition() - point).LengthSq();
}

Transform Transform::Difference(const Transform& other) const
{
    // All but the three fields set below stays as copied from this transform. Compared with
    // itself, a transform gives an unchanged copy, not zeros.
    Transform difference(*this);
    if (&other != this)
    {
        difference.m_position = m_position - other.m_position;
        difference.m_scale = m_scale - other.m_scale;
        difference.m_rotationAxis = m_rotationAxis - other.m_rotationAxis;
    }
    return difference;
}

ZVector3 Transform::WorldRotation() const
{
    if (m_worldRotationStale)
    {
        // Divides the work with the rebuild: the scale found there is an input here, so both must
        // stem from the same hierarchy matrix. This const method writes members, so two threads
        // must not make the first call after a rebuild together.
        DecomposeRotation(m_hierarchyMatrix.ToFloats(), m_world_scale.ToFloats(), m_world_rot.ToFloats());
        m_worldRotationStale = false;
    }
    return m_world_rot;
}

bool Transform::HasLiveParent() const
{
    // A parent id alone is not enough, as it may name an object that is no longer in the store.
    return owner != nullptr && owner->parentID != -1 && GetFactory()->GetGameObjectByID(owner->parentID) != nullptr;
}

ZVector3 Transform::PlacedPosition() const
{
    // Without a live parent the two positions mean the same, and m_position is current even before
    // a rebuild. With one, the answer is as old as the last rebuild.
    return HasLiveParent() ? m_world_pos : m_position;
}
