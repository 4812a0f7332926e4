/*
 * Checks the integer angles of LunaAngle, in which 65536 steps make a full turn. Sine and cosine
 * are compared with known values and then shown to depend on the low 16 bits alone. Atan2, which
 * takes dx before dy, is held to a table of exact results, to a floating-point calculation over a
 * square of differences, and finally to its range at the limits of int.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "kit/angle.h"

TEST(LunaAngle, SineAtQuarterTurnsAndBetween) {
    struct Case {
        int angle;
        float sin, cos;
    };
    // The last two angles carry whole turns: 0x7FFF0000 is a multiple of 65536, so 8192, an eighth
    // of a turn, remains.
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
        // The cosine must equal the sine a quarter turn on, exactly. The sum is unsigned because
        // INT_MAX - 16383 + 16384 would already overflow an int.
        EXPECT_EQ(LunaAngle::Cos(a), LunaAngle::Sin(static_cast<int>((static_cast<unsigned>(a) + 16384u) & 0xFFFFu))) << a;
    }
}

TEST(LunaAngle, Atan2AxesDiagonalsAndEveryOctant) {
    struct Case {
        int dx, dy, angle;
    };
    // No direction at all, (0, 0), counts as a quarter turn. Rounding is down on the whole circle,
    // not mirrored: (2, 1) gives 4836, while (2, -1) is 65536 - 4836.05 = 60699.95 and gives
    // 60699.
    const Case cases[] = {
        {0, 0, 16384},   {0, 7, 16384},    {0, -7, 49152},   {7, 0, 0},       {-7, 0, 32768},
        {5, 5, 8192},    {-5, 5, 24576},   {-5, -5, 40960},  {5, -5, 57344},
        // In every octant the true angle rounded down (atan(1/2) is 4836.05 steps, atan(3/7)
        // 4223.40): two directions each, one of them off the grid of a table over one octant.
        {2, 1, 4836},    {7, 3, 4223},     {200, 100, 4836}, {1000, 1, 10},
        {1, 2, 11547},   {3, 7, 12160},    {1, 1000, 16373},
        {-1, 2, 21220},  {-3, 7, 20607},   {-1, 1000, 16394},
        {-2, 1, 27931},  {-7, 3, 28544},   {-1000, 1, 32757},
        {-2, -1, 37604}, {-7, -3, 36991},  {-1000, -1, 32778},
        {-1, -2, 44315}, {-3, -7, 44928},
        {1, -2, 53988},  {3, -7, 53375},
        {2, -1, 60699},  {7, -3, 61312},   {1000, -1, 65525}, {INT_MAX, -1, 65535},
    };
    for (const Case& c : cases) EXPECT_EQ(LunaAngle::Atan2(c.dx, c.dy), c.angle) << c.dx << "," << c.dy;
}

// Over a square of small differences (what the game's objects pass), every result is the true
// angle rounded down, worked out here in extended precision.
TEST(LunaAngle, Atan2RoundsDownAllAroundTheCircle) {
    const long double stepsPerRadian = 32768.0L / 3.141592653589793238462643383279502884L;
    int wrong = 0;
    for (int dx = -300; dx <= 300; ++dx) {
        for (int dy = -300; dy <= 300; ++dy) {
            // Axes and diagonals fall on whole steps, where a tiny error in the product could
            // floor to one step too few; the table test covers those directions.
            if (dx == 0 || dy == 0 || dx == dy || dx == -dy) continue;
            long double steps = atan2l(static_cast<long double>(dy), static_cast<long double>(dx)) * stepsPerRadian;
            // atan2l gives negative angles for negative dy; one turn more brings them into 0 to
            // 65535.
            if (steps < 0) steps += 65536.0L;
            const int want = static_cast<int>(floorl(steps));
            // Every mismatch is counted, but only the first five are printed.
            if (LunaAngle::Atan2(dx, dy) != want && ++wrong <= 5)
                ADD_FAILURE() << dx << "," << dy << ": " << LunaAngle::Atan2(dx, dy) << " instead of " << want;
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(LunaAngle, Atan2StaysInRangeForExtremeInputs) {
    // INT_MIN has no positive counterpart in int, which makes it the hard case for code that takes
    // magnitudes.
    const int v[] = {INT_MIN, INT_MIN + 1, -1, 0, 1, INT_MAX};
    for (int dx : v)
        for (int dy : v) {
            int a = LunaAngle::Atan2(dx, dy);
            EXPECT_GE(a, 0);
            EXPECT_LE(a, 65535);
        }
}
