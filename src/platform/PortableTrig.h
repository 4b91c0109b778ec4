#pragma once
// Single-precision trigonometry computed with plain double arithmetic (add, multiply,
// divide, square root: exact to IEEE rules everywhere), so native and browser builds get
// the same bits. The C libraries of the two builds differ in the last bit for some angles,
// and a tumbling die or an aimed shot magnifies that into a different game. The float
// result is the double result rounded once. PortableTrig.cpp also defines the program's
// sinf, cosf, asinf, acosf and atan2f, so Bullet, which steps orientations with them,
// agrees across builds too.

namespace rollway {

float PortableSin(float x);
float PortableCos(float x);
float PortableAsin(float x);   // NaN outside [-1, 1]
float PortableAcos(float x);   // NaN outside [-1, 1]
float PortableAtan2(float y, float x);

}  // namespace rollway
