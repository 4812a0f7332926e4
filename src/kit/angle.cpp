#include "kit/angle.h"

#include <cmath>

// Placeholder: computed directly until the tables land.
float LunaAngle::Sin(int a) { return std::sin(6.2831853071795864769 * (a & 0xFFFF) / 65536.0); }
float LunaAngle::Cos(int a) { return Sin((a + 16384) & 0xFFFF); }
int LunaAngle::Atan2(int dx, int dy) {
    double r = std::atan2(static_cast<double>(dy), static_cast<double>(dx));
    if (r < 0) r += 6.2831853071795864769;
    return static_cast<int>(r * 65536.0 / 6.2831853071795864769) & 0xFFFF;
}
