#pragma once

#include "factory/graphics/PrimitiveMesh.h"

#include <vector>

// The built-in shapes, unit sized about the origin, every triangle
// counter-clockwise seen from its normal. The geometry needs no context.
PrimitiveMesh   CubeGeometry();
// Radius 0.5, 25 rings of 25 vertices; the collapsed triangles at the poles
// are left out.
PrimitiveMesh   SphereGeometry();
// The unit quad in the xy plane, facing +z.
PrimitiveMesh   PlaneGeometry();

// Each appends its shape, uploaded, to the shape's part list; they need a
// current context.
void            BuildCubeMesh(std::vector<PrimitiveMesh>& parts);
void            BuildSphereMesh(std::vector<PrimitiveMesh>& parts);
void            BuildPlaneMesh(std::vector<PrimitiveMesh>& parts);
