/*
 * Defines the zero and axis constants, constant-initialised through the constexpr constructor.
 */
#include "math/Vector2.h"

namespace MathLib
{

const ZVector2 ZVector2::cZero(0.0f, 0.0f);
const ZVector2 ZVector2::cXAxis(1.0f, 0.0f);
const ZVector2 ZVector2::cYAxis(0.0f, 1.0f);

}
