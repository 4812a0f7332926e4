#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "kit/angle.h"

TEST(LunaAngle, SineAtQuarterTurnsAndBetween) {
    struct Case {
        int angle;
        float sin, cos;
    };
    const Case cases[] = {
        {0, 0.0f, 1.0f},       {16384, 1.0f, 0.0f},          {32768, 0.0f, -1.0f},
        {49152, -1.0f, 0.0f},  {8192, 0.70710678f, 0.70710678f}, {-16384, -1.0f, 0.0f},
        {65536 + 16384, 1.0f, 0.0f}, {0x7FFF0000 + 8192, 0.70710678f, 0.70710678f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(LunaAngle::Sin(c.angle), c.sin, 1e-6f) << c.angle;
        EXPECT_NEAR(LunaAngle::Cos(c.angle), c.cos, 1e-6f) << c.angle;
    }
}

TEST(LunaAngle, AnyIntegerIsMaskedToSixteenBits) {
    const int probes[] = {INT_MIN, INT_MIN + 1, -1, -65536, 65535, 65536, INT_MAX, INT_MAX - 16383};
    for (int a : probes) {
        EXPECT_EQ(LunaAngle::Sin(a), LunaAngle::Sin(a & 0xFFFF)) << a;
        EXPECT_EQ(LunaAngle::Cos(a), LunaAngle::Sin(static_cast<int>((static_cast<unsigned>(a) + 16384u) & 0xFFFFu))) << a;
    }
}

TEST(LunaAngle, Atan2AxesDiagonalsAndFirstOctant) {
    struct Case {
        int dx, dy, angle;
    };
    const Case cases[] = {
        {0, 0, 16384},   {0, 7, 16384},    {0, -7, 49152},   {7, 0, 0},       {-7, 0, 32768},
        {5, 5, 8192},    {-5, 5, 24576},   {-5, -5, 40960},  {5, -5, 57344},
        // First octant: the true angle rounded down (atan(1/2) is 4836.05 steps).
        {2, 1, 4836},    {200, 100, 4836}, {1000, 1, 10},
    };
    for (const Case& c : cases) EXPECT_EQ(LunaAngle::Atan2(c.dx, c.dy), c.angle) << c.dx << "," << c.dy;
}

TEST(LunaAngle, Atan2StaysInRangeForExtremeInputs) {
    const int v[] = {INT_MIN, INT_MIN + 1, -1, 0, 1, INT_MAX};
    for (int dx : v)
        for (int dy : v) {
            int a = LunaAngle::Atan2(dx, dy);
            EXPECT_GE(a, 0);
            EXPECT_LE(a, 65535);
        }
}
