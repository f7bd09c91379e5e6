/*
 * Defines the shared zero and axis constants, which the constexpr constructor fills before any
 * dynamic initialisation.
 */
#include "math/Vector4.h"

namespace MathLib
{

const ZVector4 ZVector4::cZero(0.0f, 0.0f, 0.0f, 0.0f);
const ZVector4 ZVector4::cXAxis(1.0f, 0.0f, 0.0f, 0.0f);
const ZVector4 ZVector4::cYAxis(0.0f, 1.0f, 0.0f, 0.0f);
const ZVector4 ZVector4::cZAxis(0.0f, 0.0f, 1.0f, 0.0f);
const ZVector4 ZVector4::cWAxis(0.0f, 0.0f, 0.0f, 1.0f);

}
