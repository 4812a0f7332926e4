#include "kit/angle.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {
constexpr double kTwoPi = 6.283185307179586476925286766559;

const std::vector<float>& SinTable() {
    static const std::vector<float> table = [] {
        std::vector<float> t(65536);
        for (int i = 0; i < 65536; ++i) t[i] = static_cast<float>(std::sin(kTwoPi * i / 65536.0));
        // Exact at the quarter turns.
        t[0] = 0.0f;
        t[16384] = 1.0f;
        t[32768] = 0.0f;
        t[49152] = -1.0f;
        return t;
    }();
    return table;
}

// Arc tangent over one octant: entry i is the angle of (8192, i), rounded down to a step.
const std::vector<int>& AtanTable() {
    static const std::vector<int> table = [] {
        std::vector<int> t(8193);
        for (int i = 0; i <= 8192; ++i)
            t[i] = static_cast<int>(std::floor(std::atan(i / 8192.0) * 65536.0 / kTwoPi + 1e-9));
        return t;
    }();
    return table;
}
}  // namespace

float LunaAngle::Sin(int angle) { return SinTable()[static_cast<unsigned>(angle) & 0xFFFFu]; }

float LunaAngle::Cos(int angle) { return Sin((static_cast<unsigned>(angle) + 16384u) & 0xFFFFu); }

int LunaAngle::Atan2(int dx, int dy) {
    if (dx == 0) return dy >= 0 ? 16384 : 49152;
    if (dy == 0) return dx >= 0 ? 0 : 32768;
    const int64_t ax = std::llabs(static_cast<int64_t>(dx));
    const int64_t ay = std::llabs(static_cast<int64_t>(dy));
    const std::vector<int>& t = AtanTable();
    // Angle in the first quadrant, 0 to 16384.
    int a;
    if (ay <= ax)
        a = t[static_cast<size_t>(ay * 8192 / ax)];
    else
        a = 16384 - t[static_cast<size_t>(ax * 8192 / ay)];
    int r;
    if (dx > 0 && dy > 0)
        r = a;
    else if (dx < 0 && dy > 0)
        r = 32768 - a;
    else if (dx < 0)
        r = 32768 + a;
    else
        r = 65536 - a;
    return r & 0xFFFF;
}
