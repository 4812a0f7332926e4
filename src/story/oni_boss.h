#pragma once
// The oni of the extra world (map code 455), the last boss. She glides in and talks, then
// fights in rounds with pauses between them: floating out of reach while her mini onis carry
// out her commands; on foot with a stretching arm that holds the player and drains energy; a
// collecting game in which she turns giant and smashes down while the player picks up every
// oni cake; and a final round of bullet spirals in which she takes the player's tools away
// step by step. Her draw then plays the extra ending, which gives everything back.
#include <cstdint>

#include "story/boss_base.h"

class Boss05 final : public cBossBase {
public:
    Boss05();

    void update() override;
    void interact() override;
    void collideSolids() override { collideSolidsShared(); }
    void draw() override;

    // One hit of n points. True when it ended a round or a phase: the frame's other hits on
    // her then do not count.
    bool takeDamage(int n);
    // The queued commands' panels (rounds 1 and 2).
    void drawNotices();

    int32_t armReach = 0;  // 0..360
    uint8_t giant = 0;
    int32_t counted = 0;  // mini onis (round 1) or oni cakes left (the collecting game)
    int32_t commands[4] = {0, 0, 0, 0};  // 0 none, 1 dash, 2 jump, 3 charge, 4 spin
    int32_t bodyAlpha = 255;
    uint8_t vulnerable = 0;
    int32_t barAlpha = 255;
    int32_t barAlphaStep = -3;
    int32_t fadeA = 0;
    int32_t growWidth = 0;
    int32_t growHeight = 0;
    float scrollX = 50.0f;
    int32_t attackSide = 0;  // 4 left, 6 right
    float hitPoints = 160.0f;
    int32_t fadeB = 0;
    int32_t savedReturnItems = 0;
    int32_t savedHealItems = 0;

    // Phases.
    static constexpr int kWaiting = 0;
    static constexpr int kEntry = 1;
    static constexpr int kRoundOne = 2;
    static constexpr int kFirstPause = 3;
    static constexpr int kRoundTwo = 4;
    static constexpr int kFirstTaunt = 5;
    static constexpr int kCollecting = 6;
    static constexpr int kSecondTaunt = 7;
    static constexpr int kFinalRound = 8;
    static constexpr int kEndingWhiteOut = 9;
    static constexpr int kEndingLast = 14;

    // States of the final round: 0 the approach, odd the five bullet rounds, even the four
    // tool-taking steps, 10 the end.
    static constexpr int kFinalEnd = 10;

private:
    void updateRoundOne();
    void updateRoundTwo();
    void updateCollecting();
    void updateFinalRound();  // oni_final.cpp
    void finalRoundBullets();
    void finalRoundStep();
    void commandCycle();
    void clearCommands();
    void refill(float cap);
    void updateBox();
    void giantWeight();
    void drawEnding();  // oni_final.cpp
    void drawBody();
    void drawBar();
    void drawCounters();
    // The shots and the statue touch of one frame; they stop once a hit ends a round.
    void takeHits();
    bool endingReturned_ = false;
};
