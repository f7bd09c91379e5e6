/*
 * Takes the lengths of rows 0 to 2 as the scale, then divides the rows by it so the angles come
 * from unit directions. The scale must therefore be filled in before the rotation. Lengths are
 * never negative, so a mirrored matrix comes back with a positive scale.
 */
#include "runtime/DecomposeMatrix.h"

#include "math/MathFunctions.h"

namespace
{

const float cRadiansToDegrees = 57.295776f;

float RowLength(const float* row)
{
    return MathLib::Sqrt(row[0] * row[0] + row[1] * row[1] + row[2] * row[2]);
}

} // namespace

void DecomposeMatrix(const float* matrix, float* translation, float* rotation, float* scale)
{
    DecomposeTranslationAndScale(matrix, translation, scale);
    DecomposeRotation(matrix, scale, rotation);
}

void DecomposeTranslationAndScale(const float* matrix, float* translation, float* scale)
{
    scale[0] = RowLength(matrix);
    scale[1] = RowLength(matrix + 4);
    scale[2] = RowLength(matrix + 8);
    translation[0] = matrix[12];
    translation[1] = matrix[13];
    translation[2] = matrix[14];
}

void DecomposeRotation(const float* matrix, const float* scale, float* rotation)
{
    const float* const row0 = matrix;
    const float* const row1 = matrix + 4;
    const float* const row2 = matrix + 8;
    const float y2 = row1[2] / scale[1];
    const float z2 = row2[2] / scale[2];
    rotation[0] = MathLib::ArcTan2(y2, z2) * cRadiansToDegrees;
    // The square root is never negative, which keeps this angle within -90 to 90 degrees.
    rotation[1] = MathLib::ArcTan2(-row0[2] / scale[0], MathLib::Sqrt(y2 * y2 + z2 * z2)) * cRadiansToDegrees;
    // Row 0 of (0, 2, 0) with scale 2 gives ArcTan2(1, 0), which is 90 degrees.
    rotation[2] = MathLib::ArcTan2(row0[1] / scale[0], row0[0] / scale[0]) * cRadiansToDegrees;
}
