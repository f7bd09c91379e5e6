/*
 * Keeps a running sum of the model matrices of selected objects and derives one average transform
 * from it. Adding or removing an object changes the sum, and CalAvgMat then recomputes the average
 * and every object's difference from it. UpdateTransform goes the other way: it takes new average
 * values and writes average plus difference into each object. Entry i of the differences belongs
 * to entry i of the selection, so both lists must keep the same order.
 */
#include "runtime/EditorObjectStorage.h"

#include "runtime/ComponentOf.h"
#include "runtime/DecomposeMatrix.h"
#include "runtime/GameObject.h"

#include <algorithm>

using MathLib::ZMatrix4;
using MathLib::ZVector3;

namespace
{

// Scale, then the rotation of the Euler angles, then the translation.
ZMatrix4 LocalMatrix(const Transform& transform)
{
    ZMatrix4 scale;
    scale.Scale(transform.m_scale);
    // The Transform's own conversion: the average matrix must be the one a
    // Transform with the average values would compute.
    const ZMatrix4 rotation = Transform::AngleRotation(transform.m_rotationAxis);
    ZMatrix4 translation;
    translation.Translate(transform.m_position);
    return translation.Concat(rotation).Concat(scale);
}

} // namespace

void EditorObjectStorage::addSelectedObj(GameObject* object)
{
    const Transform* const transform = ComponentOf<Transform>(object);
    if (transform == nullptr)
    {
        return;
    }
    selection.push_back(object);
    matrixSum += transform->m_modelMatrix;
    CalAvgMat();
}

void EditorObjectStorage::removeSelectedObj(GameObject* object)
{
    const std::vector<GameObject*>::iterator found = std::find(selection.begin(), selection.end(), object);
    if (found == selection.end())
    {
        return;
    }
    // Erased before CalAvgMat runs, so the sum is divided by the new count.
    selection.erase(found);
    // A Transform removed since the selection leaves its matrix in the sum.
    const Transform* const transform = ComponentOf<Transform>(object);
    if (transform != nullptr)
    {
        matrixSum -= transform->m_modelMatrix;
    }
    CalAvgMat();
}

void EditorObjectStorage::clear()
{
    selection.clear();
    differences.clear();
    matrixSum = ZMatrix4();
    averageMatrix = ZMatrix4();
}

bool EditorObjectStorage::empty() const
{
    return selection.empty();
}

std::uint64_t EditorObjectStorage::size() const
{
    return selection.size();
}

GameObject* EditorObjectStorage::firstObject() const
{
    return selection.empty() ? nullptr : selection.front();
}

ZMatrix4 EditorObjectStorage::ObjMat() const
{
    return averageMatrix;
}

ZMatrix4 EditorObjectStorage::AllAvg() const
{
    return averageMatrix;
}

// Hands out the live member: writing through it moves no object until UpdateTransform is called,
// and CalAvgMat overwrites it.
Transform& EditorObjectStorage::GetAvgTransform()
{
    return averageTransform;
}

std::vector<GameObject*> EditorObjectStorage::AllObj() const
{
    return selection;
}

std::vector<Transform> EditorObjectStorage::AllDiff() const
{
    return differences;
}

void EditorObjectStorage::UpdateTransform(ZVector3& position, ZVector3& scale, ZVector3& rotationAxis)
{
    averageTransform.m_position = position;
    averageTransform.m_scale = scale;
    averageTransform.m_rotationAxis = rotationAxis;
    // The lengths can differ: removing the last object makes CalAvgMat return early, which leaves
    // its old difference in the list.
    const std::size_t count = std::min(selection.size(), differences.size());
    for (std::size_t i = 0; i < count; ++i)
    {
        Transform* const transform = ComponentOf<Transform>(selection[i]);
        if (transform == nullptr)
        {
            continue;
        }
        const Transform& difference = differences[i];
        // With differences of -2 and 2 on x, moving the average to 10 puts the objects at 8 and
        // 12. Scale is added in the same way, not multiplied: a difference of 1 and a new average
        // of 3 give 4.
        transform->m_position = difference.m_position + position;
        transform->m_scale = difference.m_scale + scale;
        transform->m_rotationAxis = difference.m_rotationAxis + rotationAxis;
        transform->ApplyTRS();
    }
    // Built from the new average values; matrixSum is not touched here.
    averageMatrix = LocalMatrix(averageTransform);
}

void EditorObjectStorage::CalAvgMat()
{
    // Avoids dividing by a count of zero; the last average stays in place.
    if (selection.empty())
    {
        return;
    }
    // Averaging is done per matrix element, so turned objects shrink the average scale. Two
    // objects of scale 1, at 0 and 90 degrees about z, average to a row 0 of (0.5, 0.5, 0): 45
    // degrees, but a scale of about 0.71. The differences make up for the rest.
    averageMatrix = matrixSum / static_cast<float>(selection.size());
    DecomposeMatrix(averageMatrix.ToFloats(), averageTransform.m_position.ToFloats(),
                    averageTransform.m_rotationAxis.ToFloats(), averageTransform.m_scale.ToFloats());
    // One more or one fewer object shifts the average for all of them, so the whole list is
    // rebuilt.
    differences.clear();
    for (GameObject* const object : selection)
    {
        const Transform* const transform = ComponentOf<Transform>(object);
        // A stand-in keeps entry i with object i; UpdateTransform skips it.
        differences.push_back(transform != nullptr ? transform->Difference(averageTransform) : averageTransform);
    }
}
