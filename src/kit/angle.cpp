#include "kit/angle.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {
constexpr double kTwoPi = 6.283185307179586476925286766559;
constexpr double kPi = kTwoPi / 2.0;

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

}  // namespace

float LunaAngle::Sin(int angle) { return SinTable()[static_cast<unsigned>(angle) & 0xFFFFu]; }

float LunaAngle::Cos(int angle) { return Sin((static_cast<unsigned>(angle) + 16384u) & 0xFFFFu); }

int LunaAngle::Atan2(int dx, int dy) {
    if (dx == 0) return dy >= 0 ? 16384 : 49152;
    if (dy == 0) return dx >= 0 ? 0 : 32768;
    const int64_t ax = std::llabs(static_cast<int64_t>(dx));
    const int64_t ay = std::llabs(static_cast<int64_t>(dy));
    // The diagonals are whole steps; no other direction of whole numbers lies on one, so
    // elsewhere rounding the true angle down is exact.
    int r;
    if (ax == ay) {
        r = dx > 0 ? (dy > 0 ? 8192 : 57344) : (dy > 0 ? 24576 : 40960);
    } else {
        double steps = std::atan2(static_cast<double>(dy), static_cast<double>(dx)) * (32768.0 / kPi);
        if (steps < 0.0) steps += 65536.0;
        r = static_cast<int>(std::floor(steps));
    }
    return r & 0xFFFF;
}
