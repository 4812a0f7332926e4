#pragma once
// The boss of the shooting stage (map code 454): the raven once more, in the sky above world 4.
// Three rounds of bullet rings, sweeps, bomb rings, dives with falling bombs, lava pillars and a
// pulling mega bomb, with pauses between them; a timed fourth round that one hit on the player
// loses; then she sinks away and the staff roll flies its plates across the screen. Breaking
// every plate earns the bonus the plates clear when one gets away.
#include <cstdint>

#include "story/boss_base.h"

class Boss04STG final : public cBossBase {
public:
    Boss04STG();

    void update() override;
    void interact() override;
    void draw() override;

    // One hit by a player shot.
    void takeHit();

    int32_t barAlpha = 255;
    int32_t barAlphaStep = -3;
    int32_t ringAngle = 0;  // base angle of the last ring; the last round's bomb rings reuse it
    float hitPoints = 100.0f;

    // Her phases.
    static constexpr int kStart = 0;
    static constexpr int kRound1 = 2;
    static constexpr int kRound2 = 4;
    static constexpr int kRound3 = 6;
    static constexpr int kLastRound = 8;
    static constexpr int kSinking = 9;
    static constexpr int kStaffRoll = 12;
    static constexpr int kHandOver = 13;

    // Frames of the staff roll, and the plates it sends.
    static constexpr int kStaffRollFrames = 6960;
    struct Plate {
        int32_t frame, code, y, picture;
    };
    static const Plate kPlates[40];

private:
    void updateRound();
    void updatePause();
    void updateLastRound();
    void updateStaffRoll();
    void idle(int round, int t);
    void sweep(int round, int t);
    void bombRings(int round, int t);
    void diveAndRain(int round, int t);
    bool lavaPillars(int round, int t);
    void megaBomb(int t);
    void backToIdle() {
        state = 0;
        timer = 0;
    }
};
