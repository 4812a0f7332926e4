#pragma once
// The talk window: the player's portrait on the left, the other speaker's on the right, the
// message frame along the bottom and one line of text in it. One static record; the dialogue
// scenes (story/dialogue_scenes.h) drive it one frame at a time.
#include <cstdint>
#include <string>
#include <vector>

struct cTalkWindow {
    static int32_t rightSheet;  // 2: portraits in sprite slot 22, 3: slot 23, other: none
    static int32_t prevRightSheet;
    static int32_t leftX, rightX;  // 40, 360
    static float leftY, rightY;
    static int32_t leftShown, rightShown;
    static int32_t prevLeftShown, prevRightShown;
    static int32_t leftCellWidth, leftCellHeight;    // 300, 500
    static int32_t rightCellWidth, rightCellHeight;  // 300, 500
    static int32_t leftSlide, rightSlide;            // slide-in step 0..10
    static int32_t leftFace, rightFace;              // portrait cell, from 1
    static int32_t prevLeftFace, prevRightFace;
    static int32_t speaker;  // 0 left, 1 right
    static int32_t windowShown, prevWindowShown;
    static int32_t textFade;  // fade-in step 0..20 of the message frame
    static int32_t textX, textY;  // 120, 375
    static int32_t lineIndex;     // script position of the running scene

    // The scene that ran in the last frame, so that a scene entered afresh starts from a reset
    // window whatever an earlier talk left; cleared by reset and close.
    static const void* runningScene;

    // Prepares a talk: index 0, right sheet 2, text position, slides, shown flags, previous
    // faces, speaker, window flags and fade cleared. The talk flag, the current faces and the
    // cell sizes stay.
    static void reset();
    // Ends a talk: the talk flag off, the window cleared as by reset (the right sheet stays),
    // and the portrait quads queued so far this frame dropped.
    static void close();
    // Queues the portraits that are shown and the message frame.
    static void draw();

    // One line of the left (side 0) or right (side 1) portrait with an expression: slides the
    // portrait in when it was not shown or its expression changed, fades the frame in, draws
    // the text.
    static void showLine(int side, int face, const char* text);
    // The text at the text position, nothing else.
    static void drawLineText(const char* text);
};

// Test hook: the texts the talk window drew, in order, while recording is on.
namespace TalkTest {
void RecordTexts(bool on);
const std::vector<std::string>& DrawnTexts();
void ClearTexts();
}  // namespace TalkTest
