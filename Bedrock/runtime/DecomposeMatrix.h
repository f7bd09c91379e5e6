#pragma once

// Splits a matrix of four rows (row 3 the translation) into its translation,
// its rotation in degrees about x, y and z, and the lengths of rows 0 to 2.
// The editor's gizmo decomposes with the same arithmetic, so the values the
// inspector shows and those the gizmo writes back agree.
void DecomposeMatrix(const float* matrix, float* translation, float* rotation, float* scale);

// The two halves of the same arithmetic, for callers that need the rotation
// only later: the rotation takes the scale the first half gave.
void DecomposeTranslationAndScale(const float* matrix, float* translation, float* scale);
void DecomposeRotation(const float* matrix, const float* scale, float* rotation);
