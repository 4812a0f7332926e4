/*
 * Shows a conversation as two portraits, a frame and one line of text. showLine picks the speaking
 * side and face, moves the slide and fade on by one step per call and writes the text itself; draw
 * only turns the stored state into portraits and frame. All state is static and shared by every
 * talk, so reset or close has to run between talks, or the next one starts with the old line index
 * and portraits.
 */
#include "story/talk_window.h"

#include "frame/resources.h"
#include "kit/graphics.h"
#include "stage/game_scene.h"

// Picks the right portrait's sprite slot: 2 for slot 22, 3 for slot 23; with any other value no
// right portrait is drawn.
int32_t cTalkWindow::rightSheet = 2;
int32_t cTalkWindow::prevRightSheet = 0;
int32_t cTalkWindow::leftX = 40;
int32_t cTalkWindow::rightX = 360;
float cTalkWindow::leftY = 0.0f;
float cTalkWindow::rightY = 0.0f;
int32_t cTalkWindow::leftShown = 0;
int32_t cTalkWindow::rightShown = 0;
int32_t cTalkWindow::prevLeftShown = 0;
int32_t cTalkWindow::prevRightShown = 0;
// Neither reset nor close restores the cell sizes or the portrait positions, so a talk that
// changes them passes them on to the next.
int32_t cTalkWindow::leftCellWidth = 300;
int32_t cTalkWindow::leftCellHeight = 500;
int32_t cTalkWindow::rightCellWidth = 300;
int32_t cTalkWindow::rightCellHeight = 500;
int32_t cTalkWindow::leftSlide = 0;
int32_t cTalkWindow::rightSlide = 0;
int32_t cTalkWindow::leftFace = 0;
int32_t cTalkWindow::rightFace = 0;
int32_t cTalkWindow::prevLeftFace = 0;
int32_t cTalkWindow::prevRightFace = 0;
int32_t cTalkWindow::speaker = 0;
int32_t cTalkWindow::windowShown = 0;
int32_t cTalkWindow::prevWindowShown = 0;
int32_t cTalkWindow::textFade = 0;
int32_t cTalkWindow::textX = 120;
int32_t cTalkWindow::textY = 375;
int32_t cTalkWindow::lineIndex = 0;
const void* cTalkWindow::runningScene = nullptr;

namespace {

constexpr float kDepth = 32767.0f;
constexpr int kLeftSlot = 21;
constexpr int kFrameSlot = 25;
constexpr uint32_t kDimmed = 0x78FFFFFFu;

bool recordingTexts = false;
std::vector<std::string>& recordedTexts() {
    static std::vector<std::string> texts;
    return texts;
}

// Everything reset and close share.
void clearWindow() {
    // The current faces keep their values but stay hidden through the shown flags. With the
    // previous faces at 0, the next line starts its slide afresh.
    cTalkWindow::lineIndex = 0;
    cTalkWindow::textX = 120;
    cTalkWindow::textY = 375;
    cTalkWindow::leftSlide = 0;
    cTalkWindow::rightSlide = 0;
    cTalkWindow::leftShown = 0;
    cTalkWindow::rightShown = 0;
    cTalkWindow::prevLeftShown = 0;
    cTalkWindow::prevRightShown = 0;
    cTalkWindow::prevLeftFace = 0;
    cTalkWindow::prevRightFace = 0;
    cTalkWindow::speaker = 0;
    cTalkWindow::windowShown = 0;
    cTalkWindow::prevWindowShown = 0;
    cTalkWindow::textFade = 0;
    cTalkWindow::runningScene = nullptr;
}

// White with the alpha of a slide or fade step: (k * step - 121) mod 256, 135 at step 0.
uint32_t stepColour(int k, int step) {
    // Both fades end exactly opaque: 12 * 10 - 121 and 6 * 20 - 121 are -1, which the mask turns
    // into 255. One step more would wrap to nearly clear (12 * 11 - 121 = 11), so the limits in
    // showLine must match these factors.
    const uint32_t alpha = static_cast<uint32_t>(k * step - 121) & 0xFFu;
    return (alpha << 24) | 0x00FFFFFFu;
}

// The source cell of a face in rows of `perRow`, false for a face the sheet does not hold.
bool faceCell(int face, int perRow, int rows, int w, int h, RectF& src) {
    // Faces count from 1, so 0 means no portrait. Face 8 in rows of six 300 by 500 cells is column
    // 1, row 1, at (300, 500).
    if (face < 1 || face > perRow * rows) return false;
    src = RectF{static_cast<float>(((face - 1) % perRow) * w), static_cast<float>(((face - 1) / perRow) * h),
                static_cast<float>(w), static_cast<float>(h)};
    return true;
}

CSprite2D* slotBatch(int slot) {
    if (slot < 0 || static_cast<size_t>(slot) >= spriteSlotTable.size()) return nullptr;
    return spriteSlotTable[static_cast<size_t>(slot)].sprite;
}

}  // namespace

void cTalkWindow::reset() {
    // Unlike close, this leaves talkActive alone; the caller sets it.
    rightSheet = 2;
    clearWindow();
}

void cTalkWindow::close() {
    cGameScene::talkActive = 0;
    clearWindow();
    for (int slot : {21, 22, 23}) CSprite2D::ClearBatch(slotBatch(slot));
}

void cTalkWindow::draw() {
    if (leftShown == 1) {
        RectF src;
        if (faceCell(leftFace, 6, 4, leftCellWidth, leftCellHeight, src)) {
            // Slides right 2 px a step: with leftX 40, from x 2 at step 1 to 20 at step 10.
            const RectF dst{static_cast<float>(leftX + 2 * leftSlide - 40), leftY, static_cast<float>(leftCellWidth),
                            static_cast<float>(leftCellHeight)};
            drawSprite(kLeftSlot, src, dst, kDepth, speaker == 0 ? stepColour(12, leftSlide) : kDimmed);
        }
    }
    if (rightShown == 1 && (rightSheet == 2 || rightSheet == 3)) {
        // The sheet is cut by the cell width: six 300-wide cells a row, five 350-wide, three 600-wide.
        int perRow = 3, rows = 2, shift = 220;
        // The shift makes up for the wider cell: at rightX 360 and step 10, both 300 and 350 wide
        // cells end at x 640.
        if (rightCellWidth <= 300) {
            perRow = 6;
            rows = 3;
            shift = 0;
        } else if (rightCellWidth <= 350) {
            perRow = 5;
            rows = 3;
            shift = 50;
        }
        RectF src;
        if (faceCell(rightFace, perRow, rows, rightCellWidth, rightCellHeight, src)) {
            const RectF dst{static_cast<float>(rightX - 2 * rightSlide - shift), rightY,
                            static_cast<float>(rightCellWidth), static_cast<float>(rightCellHeight)};
            drawSprite(rightSheet == 2 ? 22 : 23, src, dst, kDepth, speaker == 1 ? stepColour(12, rightSlide) : kDimmed);
        }
    }
    drawSprite(kFrameSlot, RectF{0, 0, 550, 114}, RectF{50, 350, 550, 114}, kDepth, stepColour(6, textFade));
}

void cTalkWindow::showLine(int side, int face, const char* text) {
    windowShown = 1;
    // Differs only on the first line after a reset or close, so the frame fades in once per talk.
    if (windowShown != prevWindowShown) textFade = 0;
    int32_t& shown = side == 0 ? leftShown : rightShown;
    int32_t& prevShown = side == 0 ? prevLeftShown : prevRightShown;
    int32_t& current = side == 0 ? leftFace : rightFace;
    int32_t& prevFace = side == 0 ? prevLeftFace : prevRightFace;
    int32_t& slide = side == 0 ? leftSlide : rightSlide;
    current = face;
    // Must run before the previous values are updated below. A new text with the same face does
    // not restart the slide.
    if (prevFace != face || prevShown != 1) slide = 0;
    shown = 1;
    speaker = side;
    if (slide < 10) slide += 1;
    if (windowShown == 1 && textFade < 20) textFade += 1;
    prevWindowShown = windowShown;
    prevShown = 1;
    prevFace = face;
    drawLineText(text);
}

void cTalkWindow::drawLineText(const char* text) {
    // Without a text the portrait and frame steps have still moved on.
    if (!text) return;
    // Adds an entry per call, so a line shown for several frames is recorded as often.
    if (recordingTexts) recordedTexts().push_back(text);
    drawText(text, textX, textY, kDepth);
}

namespace TalkTest {
void RecordTexts(bool on) { recordingTexts = on; }
const std::vector<std::string>& DrawnTexts() { return recordedTexts(); }
void ClearTexts() { recordedTexts().clear(); }
}  // namespace TalkTest
