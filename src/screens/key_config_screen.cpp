/*
 * Runs the key configuration screen as a state machine held in static fields: the button row, a
 * capture pass, a yes/no question and a notice, one of which handles input each frame. Every
 * update draws first, so the picture shows the state the previous frame left, then polls pad 0 and
 * passes the result to the current state. A capture pass fills the rows in ascending order and
 * saves the map only once the last one is filled. captureIndex doubles as the choice in the
 * question, so both users must put it back to 0 when they finish.
 */
#include "screens/key_config_screen.h"

#include <cstdio>
#include <cstring>

#include "frame/font.h"
#include "frame/key_config.h"
#include "frame/resources.h"
#include "frame/scene_state.h"
#include "kit/graphics.h"
#include "kit/input.h"
#include "kit/sound.h"

cKeyConfigScreen::Anchor cKeyConfigScreen::rowAnchor[11] = {
    {215, 107}, {215, 137}, {215, 167}, {215, 197}, {215, 227}, {215, 257},
    {215, 287}, {215, 317}, {215, 347}, {215, 377}, {215, 407},
};
cKeyConfigScreen::Anchor cKeyConfigScreen::buttonAnchor[3] = {{52, 60}, {215, 60}, {510, 60}};
// This and keyDebounce start at 1 so that input left over from opening the screen is not taken:
// the pad must first show an idle frame, and the first buffered key is dropped unless an empty
// read came before it.
uint8_t cKeyConfigScreen::padInputLastFrame = 1;
uint8_t cKeyConfigScreen::keyDebounce = 1;
int32_t cKeyConfigScreen::buttonCursor = 0;
int32_t cKeyConfigScreen::captureIndex = 0;
uint8_t cKeyConfigScreen::capturing = 0;
int32_t cKeyConfigScreen::dialog = 0;

namespace {

constexpr float kDepth = 32767.0f;
constexpr uint32_t kOpaque = 0xFFFFFFFFu;
constexpr int kConfigSheet = 1;

constexpr int kSeItemFocus = 8;   // moves and accepted bindings
constexpr int kSeMenuFocus = 11;  // the dialog

constexpr int kEscape = 1;          // never captured
constexpr int kFirstActionRow = 4;  // ITEM; the directions before it stay on the stick in pad mode
constexpr int kRows = Button::COUNT;
constexpr int kCapturedPadButtons = 16;  // buttons 0 to 15 count as pad input and can be bound
constexpr int kAxisThreshold = 21845;

using Screen = cKeyConfigScreen;

bool pressed(uint16_t button) { return (cInputState::pressed & button) != 0; }

void playSe(int index) { LunaSound::Play(seHandleTable[index], 0); }

// Tells whether the hat, either stick axis or one of the first 16 buttons is in use. Both axis
// tests are strict, so a reading of exactly 21845 or -21845 still counts as rest.
bool padShowsInput(const PadState& pad) {
    if (pad.pov[0] != -1) return true;
    if (pad.x > kAxisThreshold || pad.x < -kAxisThreshold) return true;
    if (pad.y > kAxisThreshold || pad.y < -kAxisThreshold) return true;
    for (int b = 0; b < kCapturedPadButtons; ++b)
        if (pad.buttons[b]) return true;
    return false;
}

// The bindings as they were when the pass began, put back if the pass cannot finish.
struct Bindings {
    uint8_t keyCode[11];
    uint8_t padButton[11];
    uint8_t keyboardMode;
    int8_t padNumber;
} passStart;

// Has to run before the first capture, because a pass writes straight into cKeyConfig and
// restoreBindings has only this copy to go back to.
void keepBindings() {
    std::memcpy(passStart.keyCode, cKeyConfig::keyCode, sizeof passStart.keyCode);
    std::memcpy(passStart.padButton, cKeyConfig::padButton, sizeof passStart.padButton);
    passStart.keyboardMode = cKeyConfig::keyboardMode;
    passStart.padNumber = cKeyConfig::padNumber;
}

void restoreBindings() {
    std::memcpy(cKeyConfig::keyCode, passStart.keyCode, sizeof passStart.keyCode);
    std::memcpy(cKeyConfig::padButton, passStart.padButton, sizeof passStart.padButton);
    cKeyConfig::keyboardMode = passStart.keyboardMode;
    cKeyConfig::padNumber = passStart.padNumber;
    // As the key map's reader does: without the chosen pad the keyboard is used.
    if (cKeyConfig::padNumber >= countJoysticks()) cKeyConfig::keyboardMode = 1;
}

// The next buffered key for the row being captured. A key in the frame after a taken one is
// dropped, and escape is never taken. A key bound elsewhere swaps with the row's old key.
// Returns whether the row took a key.
bool captureKey(int row) {
    int code = 0;
    if (!LunaInput::NextKeyPress(&code)) {
        Screen::keyDebounce = 0;
        return false;
    }
    if (Screen::keyDebounce) {
        Screen::keyDebounce = 0;
        return false;
    }
    // Escape leaves the row waiting and the debounce flag clear, so a key in the very next frame
    // is accepted.
    if (code == kEscape) return false;
    const uint8_t key = static_cast<uint8_t>(code);
    // Must run before the row is overwritten, as it hands out the row's old key. If row 0 holds 17
    // and row 2 holds 30, capturing 30 for row 0 leaves 30 in row 0 and 17 in row 2, so distinct
    // codes stay distinct.
    for (int i = 0; i < kRows; ++i)
        if (i != row && cKeyConfig::keyCode[i] == key) cKeyConfig::keyCode[i] = cKeyConfig::keyCode[row];
    cKeyConfig::keyCode[row] = key;
    Screen::keyDebounce = 1;
    playSe(kSeItemFocus);
    return true;
}

// In pad mode, after a frame without pad input: the lowest button that is down and not bound to
// an earlier action row.
bool capturePadButton(int row, const PadState& pad) {
    // One held button would otherwise fill a row in every frame. The flag covers the whole pad, so
    // a stick or hat held over blocks the capture as well, and the press that chose pad mode must
    // be let go first.
    if (Screen::padInputLastFrame) return false;
    for (int b = 0; b < kCapturedPadButtons; ++b) {
        if (!pad.buttons[b]) continue;
        bool taken = false;
        // If rows 4 and 5 took buttons 0 and 3, row 6 with 0 and 2 both down skips 0 and takes 2.
        for (int i = kFirstActionRow; i < row; ++i) taken = taken || cKeyConfig::padButton[i] == b;
        if (taken) continue;
        cKeyConfig::padButton[row] = static_cast<uint8_t>(b);
        playSe(kSeItemFocus);
        return true;
    }
    return false;
}

// Advances the pass by at most one input a frame. Row 0 also picks the device, and keyboardMode
// then decides which branch serves the remaining rows.
void updateCapture(bool padConnected, const PadState& pad, bool newPadInput) {
    if (Screen::captureIndex == 0) {
        // Pad input is tested first, so when a key arrives in the same frame the pad wins and the
        // key stays unread in the buffer.
        if (newPadInput) {
            cKeyConfig::padNumber = 0;
            // The marker 16 lies above 15, the highest button a pass can bind, so no old pad
            // binding survives into the new pass and an unfilled row cannot match a real button.
            for (int i = kFirstActionRow; i < kRows; ++i) cKeyConfig::padButton[i] = Screen::kNoPadButton;
            cKeyConfig::keyboardMode = 0;
            Screen::captureIndex = kFirstActionRow;
            playSe(kSeItemFocus);
        } else if (captureKey(0)) {
            cKeyConfig::keyboardMode = 1;
            Screen::captureIndex = 1;
        }
    } else if (cKeyConfig::keyboardMode != 0) {
        if (captureKey(Screen::captureIndex)) ++Screen::captureIndex;
    } else if (!padConnected) {
        // The pad went away during the pass: it ends unsaved, on the bindings it began with.
        restoreBindings();
        // dialog is still 0 here, so the next frame returns to the button row with the cursor
        // where the pass was started.
        Screen::capturing = 0;
        Screen::captureIndex = 0;
        return;
    } else if (capturePadButton(Screen::captureIndex, pad)) {
        ++Screen::captureIndex;
    }
    if (Screen::captureIndex >= kRows) {
        Screen::capturing = 0;
        Screen::captureIndex = 0;
        saveKeyMap();
    }
}

// The cursor stops at either end, though the sound plays even when it cannot move. ITEM is tested
// after the moves, so pressing it together with a direction acts on the button just reached.
void updateButtons() {
    if (pressed(Button::RIGHT)) {
        if (Screen::buttonCursor != Screen::kReset) ++Screen::buttonCursor;
        playSe(kSeItemFocus);
    }
    if (pressed(Button::LEFT)) {
        if (Screen::buttonCursor != Screen::kBack) --Screen::buttonCursor;
        playSe(kSeItemFocus);
    }
    if (!pressed(Button::ITEM)) return;
    switch (Screen::buttonCursor) {
        case Screen::kBack:
            // The fields are static and outlive the visit, so they are cleared now for the next
            // entry to begin afresh.
            Screen::reset();
            currentScene = 1;
            break;
        case Screen::kSet:
            keepBindings();
            Screen::capturing = 1;
            playSe(kSeItemFocus);
            break;
        case Screen::kReset:
            Screen::dialog = 1;
            playSe(kSeMenuFocus);
            break;
        default:
            break;
    }
}

// Either direction flips between the two answers: UP from 0 goes to -1 and wraps to 1. UP and DOWN
// in the same frame cancel out.
void updateQuestion() {
    int32_t& choice = Screen::captureIndex;
    if (pressed(Button::DOWN)) {
        choice = choice == 0 ? 1 : 0;
        playSe(kSeMenuFocus);
    }
    if (pressed(Button::UP)) {
        if (--choice < 0) choice = 1;
        playSe(kSeMenuFocus);
    }
    if (!pressed(Button::ITEM)) return;
    if (choice == 0) {
        Screen::dialog = 2;
        resetKeyMapToDefaults();
    } else {
        Screen::dialog = 0;
    }
    // Needed after both answers: a leftover 1 would start the next pass at row 1 and skip the
    // choice of device.
    choice = 0;
}

// Any key closes the notice, escape included. The buffer is read even when the pad closes it, and
// the flag set on closing makes the next pass drop a key that is still waiting.
void updateNotice(bool newPadInput) {
    int code = 0;
    const bool key = LunaInput::NextKeyPress(&code);
    if (newPadInput || (key && !Screen::keyDebounce)) {
        Screen::dialog = 0;
        Screen::keyDebounce = 1;
    } else {
        Screen::keyDebounce = 0;
    }
}

CSprite2D* configBatch() {
    if (spriteSlotTable.size() <= static_cast<size_t>(kConfigSheet)) return nullptr;
    return spriteSlotTable[kConfigSheet].sprite;
}

CFontSprite2D* gameFont() { return fontTable.empty() ? nullptr : fontTable[0]; }

// Takes the destination rectangle first and the source second, the reverse of drawSprite.
void quad(float dx, float dy, float dw, float dh, float sx, float sy, float sw, float sh) {
    drawSprite(kConfigSheet, RectF{sx, sy, sw, sh}, RectF{dx, dy, dw, dh}, kDepth, kOpaque);
}

void drawBinding(CFontSprite2D* font, int row) {
    const Screen::Anchor a = Screen::rowAnchor[row];
    const int y = a.y + 10;
    char text[16];
    if (cKeyConfig::keyboardMode == 1) {
        const char* name = getKeyName(cKeyConfig::keyCode[row]);
        int cellWidth = 0;
        font->GetGlyphMetrics(name, nullptr, &cellWidth, nullptr);
        const int length = static_cast<int>(std::strlen(name));
        // Centres the name in a 120-pixel cell by treating all its characters as equally wide:
        // five characters of 12 pixels leave (120 - 60) / 2 = 30 pixels on the left.
        font->PutText(name, a.x + (120 - length * cellWidth) / 2, y, kDepth, kOpaque);
    } else if (row < kFirstActionRow) {
        std::snprintf(text, sizeof text, "PAD %d", static_cast<int>(cKeyConfig::padNumber));
        font->PutText(text, a.x + 50, y, kDepth, kOpaque);
    } else {
        std::snprintf(text, sizeof text, "%d", static_cast<int>(cKeyConfig::padButton[row]));
        font->PutText(text, a.x + 60, y, kDepth, kOpaque);
    }
}

}  // namespace

void cKeyConfigScreen::reset() {
    for (int i = 0; i < 11; ++i) rowAnchor[i] = Anchor{215, 107 + 30 * i};
    buttonAnchor[0] = Anchor{52, 60};
    buttonAnchor[1] = Anchor{215, 60};
    buttonAnchor[2] = Anchor{510, 60};
    padInputLastFrame = 1;
    keyDebounce = 1;
    buttonCursor = 0;
    captureIndex = 0;
    capturing = 0;
    dialog = 0;
}

void cKeyConfigScreen::update() {
    draw();

    PadState pad;
    const bool padConnected = LunaInput::GetPadState(0, &pad);
    const bool anyPad = padConnected && padShowsInput(pad);
    // Only the change from idle to active counts, so a held button does not trigger again.
    const bool newPadInput = anyPad && !padInputLastFrame;

    if (capturing)
        updateCapture(padConnected, pad, newPadInput);
    else if (dialog == 1)
        updateQuestion();
    else if (dialog == 2)
        updateNotice(newPadInput);
    else
        updateButtons();

    // Has to come after the handlers, because capturePadButton still needs the previous frame's
    // value.
    padInputLastFrame = anyPad ? 1 : 0;
}

void cKeyConfigScreen::draw() {
    CSprite2D* batch = configBatch();
    CFontSprite2D* font = gameFont();
    CSprite2D::ClearBatch(batch);
    if (font) font->BeginText(0);

    quad(0, 0, 640, 480, 0, 480, 640, 480);
    // During a pass only the finished rows are listed: at index 4 rows 0 to 3 show and the bar
    // marks row 4. Otherwise all eleven are drawn.
    const int shown = capturing ? captureIndex : kRows;
    if (font)
        for (int row = 0; row < shown && row < kRows; ++row) drawBinding(font, row);

    const bool onRow = capturing && captureIndex >= 0 && captureIndex < kRows;
    const int32_t cursor = buttonCursor >= 0 && buttonCursor <= 2 ? buttonCursor : 0;
    const Anchor bar = onRow ? rowAnchor[captureIndex] : buttonAnchor[cursor];
    quad(static_cast<float>(bar.x), static_cast<float>(bar.y), 120, 28, 640, 509, 155, 28);

    CSprite2D::UploadBatch(batch);
    if (font) font->EndText();
    // A scene that cannot begin costs only the picture; update goes on to handle this frame's
    // input.
    if (!Luna3D::BeginScene()) return;
    CSprite2D::DrawBatch(batch);
    if (font) font->RenderText();
    if (dialog != 0) {
        // A second round on the emptied batch, so the box lies over the texts.
        CSprite2D::ClearBatch(batch);
        if (dialog == 1) {
            quad(130, 180, 380, 200, 0, 960, 380, 200);
            // captureIndex is the answer here, putting the bar at y 282 for yes and 327 for no.
            quad(220, 282.0f + 45.0f * static_cast<float>(captureIndex), 200, 40, 640, 509, 155, 22);
        } else {
            quad(130, 180, 380, 200, 380, 960, 380, 200);
        }
        CSprite2D::UploadBatch(batch);
        CSprite2D::DrawBatch(batch);
    }
    Luna3D::EndScene();
}
