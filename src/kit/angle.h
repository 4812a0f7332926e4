#pragma once
// 16-bit angles: 65536 per turn, 0 = +x, 16384 = +y (screen down).
#include <cstdint>

namespace LunaAngle {
float Sin(int angle);
float Cos(int angle);
int Atan2(int dx, int dy);
}  // namespace LunaAngle
