#pragma once

#include "runtime/Component.h"

#include "math/Matrix4.h"
#include "math/Vector3.h"
#include "physics/Shapes.h"

class GameObject;
class JointComponent;

// Places its object in the world: a local position, Euler angles in degrees
// and a scale, composed with the parent's model matrix and, for an object on a
// joint, with a bone of a skinned model. The model matrix is computed at most
// once per frame; the frame clears m_matrixValid on every live transform.
class Transform : public Component
{
public:
    Transform();
    // Copies everything, the matrices and flags included.
    Transform(const Transform& other) = default;

    Component*        GetClass() override;
    Component*        Clone() override;
    // The world values, read-only; the generic panel edits the local ones.
    void              AddToImGUIPlusPlus() override;
                      ~Transform() override;

    // The model matrix, brought up to date first when it is not valid this
    // frame. Without an owner nothing is computed.
    MathLib::ZMatrix4 ApplyTRS();
    // Faces along direction: forward becomes -direction, or direction when
    // flip is set. Used once, by the next recomputation.
    void              LookAt(MathLib::ZVector3 direction, bool flip, MathLib::ZVector3 up);
    // axis 0 puts the direction into row 2, 1 into row 0, 2 into row 1.
    void              LookAt(MathLib::ZVector3 direction, int axis, MathLib::ZVector3 up);
    void              LookAt(GameObject* target, bool flip, MathLib::ZVector3 up);
    // Strictly within radius of point.
    bool              ProximityCheck(MathLib::ZVector3 point, float radius);
    // A copy whose position, scale and angles are this one's minus other's.
    Transform         Difference(const Transform& other) const;
    // The rotation of the hierarchy matrix in degrees, as the last ApplyTRS
    // left it. Decomposed on first reading: few ever read it.
    MathLib::ZVector3 WorldRotation() const;
    // The rotation of angles in degrees: about x first, then y, then z.
    static MathLib::ZMatrix4 AngleRotation(const MathLib::ZVector3& degrees);

    MathLib::ZVector3 m_position = MathLib::ZVector3(3.0f, 2.0f, 0.0f);
    MathLib::ZVector3 m_world_pos;
    MathLib::ZVector3 m_rotationAxis;
    // Zero until set: a new transform collapses its object to a point.
    MathLib::ZVector3 m_scale;
    MathLib::ZVector3 m_world_scale;
    MathLib::ZVector3 m_right = MathLib::ZVector3(1.0f, 0.0f, 0.0f);
    MathLib::ZVector3 m_up = MathLib::ZVector3(0.0f, 1.0f, 0.0f);
    MathLib::ZVector3 m_forward = MathLib::ZVector3(0.0f, 0.0f, 1.0f);
    bool              m_matrixValid = false;
    // Set by LookAt: the stored rotation replaces the angles once.
    bool              m_rotationGiven = false;
    // Saved and shown; the rotation comes from m_rotationAxis.
    float             m_rotation = 0.0f;
    MathLib::ZMatrix4 m_prevModelMatrix;
    MathLib::ZMatrix4 m_modelMatrix;
    // The model matrix before the joint step: the source of the world values.
    MathLib::ZMatrix4 m_hierarchyMatrix;
    MathLib::ZMatrix4 m_rotationMatrix;
    MathLib::ZMatrix4 m_angleRotationMatrix;
    MathLib::ZMatrix4 m_parentMatrix;
    // Set once the owner is seen with the component; never cleared.
    bool              m_hasMesh = false;
    bool              m_hasCollider = false;
    OBB               m_box;
    // Written by the renderer's draw pass every frame.
    MathLib::ZMatrix4 m_modelViewMatrix;
    MathLib::ZMatrix4 m_normalMatrix;
    MathLib::ZMatrix4 m_worldNormalMatrix;

private:
    // The owner's components are scanned again, and the parent's Transform
    // looked up again, only when the store, the owner or (for the parent) its
    // parent id differ from those they were found for.
    void              RefreshOwnerScan();
    Transform*        CurrentParentTransform();
    // Notes a mesh or a collider on the owner; returns its joint, if any.
    JointComponent*   ScanOwnerComponents();
    Transform*        FindParentTransform() const;
    void              RebuildMatrices(const JointComponent* joint);
    void              ComposeParent(const MathLib::ZMatrix4& local);
    void              RefreshBox();
    void              ApplyJoint(const JointComponent* joint);
    bool              HasLiveParent() const;
    // The world position under a live parent, else the local one.
    MathLib::ZVector3 PlacedPosition() const;

    mutable MathLib::ZVector3 m_world_rot;
    mutable bool              m_worldRotationStale = false;

    // Zero is a store generation never current: the first use looks up.
    unsigned long long        m_scanGeneration = 0;
    const GameObject*         m_scanOwner = nullptr;
    JointComponent*           m_scanJoint = nullptr;
    unsigned long long        m_parentGeneration = 0;
    const GameObject*         m_parentOwner = nullptr;
    int                       m_parentID = -1;
    Transform*                m_parentTransform = nullptr;
};
