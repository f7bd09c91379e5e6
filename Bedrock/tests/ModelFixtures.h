#pragma once

#include "factory/graphics/PrimitiveMesh.h"
#include "factory/scenefbx/SceneFBX.h"

// A model of one mesh entry holding shape (a built-in shape's geometry),
// static, left Parsed: LoadScene uploads it with a context, and a headless
// test may call it Uploaded as it is.
void FillModel(SceneFBX& model, const PrimitiveMesh& shape);
