#pragma once

#include "math/Matrix4.h"
#include "math/Vector3.h"
#include "runtime/Transform.h"

#include <cstdint>
#include <vector>

class GameObject;

// The editor's selection of scene objects, moved, turned and scaled together
// by one gizmo through an average of their transforms. Every selected object
// keeps its difference from the average and receives the new average plus
// that difference. The objects are not owned. An object without a Transform
// cannot be selected.
class EditorObjectStorage
{
public:
    EditorObjectStorage() = default;
    EditorObjectStorage(const EditorObjectStorage& other) = default;

    // Duplicates are counted as often as they are added.
    void                     addSelectedObj(GameObject* object);
    // Its first occurrence; an object not selected changes nothing.
    void                     removeSelectedObj(GameObject* object);
    // The average transform keeps its values.
    void                     clear();
    bool                     empty() const;
    std::uint64_t            size() const;
    GameObject*              firstObject() const;
    MathLib::ZMatrix4        ObjMat() const;
    MathLib::ZMatrix4        AllAvg() const;
    Transform&               GetAvgTransform();
    std::vector<GameObject*> AllObj() const;
    std::vector<Transform>   AllDiff() const;
    // New average values for the whole selection; the matrix sum keeps the
    // matrices taken at selection.
    void                     UpdateTransform(MathLib::ZVector3& position, MathLib::ZVector3& scale,
                                             MathLib::ZVector3& rotationAxis);

private:
    void                     CalAvgMat();

    std::vector<GameObject*> selection;
    std::vector<Transform>   differences;
    MathLib::ZMatrix4        matrixSum;
    MathLib::ZMatrix4        averageMatrix;
    Transform                averageTransform;
};
