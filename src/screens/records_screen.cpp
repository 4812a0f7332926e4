/*
 * Draws the records window: a background, a panel that grows to full size, and then ten lines
 * showing which goals have been met. Each draw collects sprites and text first, then uploads and
 * renders them within one scene. The panel's size advances inside draw, but frames is only read
 * there, so the lines appear only once something else has counted it up.
 */
#include "screens/records_screen.h"

#include "frame/font.h"
#include "frame/resources.h"
#include "kit/graphics.h"
#include "screens/title_screen.h"
#include "stage/save_data.h"

int32_t cRecordsScreen::frames = 0;
int32_t cRecordsScreen::width = 0;
int32_t cRecordsScreen::height = 0;

namespace {

constexpr float kDepth = 32767.0f;
constexpr uint32_t kOpaque = 0xFFFFFFFFu;
constexpr int kTitleSheet = 0;

constexpr int32_t kFullWidth = 454;
constexpr int32_t kFullHeight = 446;
constexpr int32_t kTextFrames = 29;  // the texts show from the frame after this one

constexpr int kShownAchievements = 9;
const char* const kAchievementText[kShownAchievements] = {
    "ゲームクリア！おめでとうございます！",
    "ルテッサに人形を当てずにクリア！優しい！",
    "もっぱちゃんが怒った状態でクリア！",
    "ぜふぁ＆くいら戦で地蔵スーツを使わずにクリア！",
    "おカルちゃんにパーフェクトクリア！",
    "スタッフロールを全部撃破！ひどい！",
    "エネルギー全開！どんどん行こう！",
    "とってもキノコ持ち！！ヴィメルに貢いでね！",
    "エキストラクリア！ゆーあーちゃんぴおん！",
};
const char* const kFinalText = "完全制覇！ありがとうございました！";
const char* const kNotEarned = "--------------------";

bool earned(int i) { return cSaveData::achievements[i] == 1; }

// The closing line needs all nine achievements and the title screen's ufoRewardsComplete flag as
// well.
bool allEarned() {
    for (int i = 0; i < kShownAchievements; ++i)
        if (!earned(i)) return false;
    return cTitleScreen::ufoRewardsComplete != 0;
}

CSprite2D* titleBatch() {
    if (spriteSlotTable.size() <= static_cast<size_t>(kTitleSheet)) return nullptr;
    return spriteSlotTable[kTitleSheet].sprite;
}

CFontSprite2D* gameFont() { return fontTable.empty() ? nullptr : fontTable[0]; }

}  // namespace

const char* cRecordsScreen::lineText(int line) {
    if (line >= 0 && line < kShownAchievements) return earned(line) ? kAchievementText[line] : kNotEarned;
    if (line == kShownAchievements) return allEarned() ? kFinalText : kNotEarned;
    return kNotEarned;
}

void cRecordsScreen::draw() {
    CSprite2D* batch = titleBatch();
    CFontSprite2D* font = gameFont();
    CSprite2D::ClearBatch(batch);
    if (font) font->BeginText(0);

    // Starting from 0, both sizes reach their limits on the 23rd draw: 22 steps give 440, and the
    // next, 460, is cut to 454 and 446.
    width += 20;
    if (width > kFullWidth) width = kFullWidth;
    height += 20;
    if (height > kFullHeight) height = kFullHeight;

    const float backgroundY = cTitleScreen::ufoRewardsComplete ? 1041.0f : 0.0f;
    drawSprite(kTitleSheet, RectF{640, backgroundY, 640, 480}, RectF{0, 0, 640, 480}, kDepth, kOpaque);
    // The window grows from the point (316, 233).
    drawSprite(kTitleSheet, RectF{1038, 480, 454, 446},
               RectF{static_cast<float>(316 - width / 2), static_cast<float>(233 - height / 2),
                     static_cast<float>(width), static_cast<float>(height)},
               kDepth, kOpaque);

    if (frames > kTextFrames) {
        // The nine lines run from y 60 to 380 in steps of 40, and the closing line continues the
        // spacing at 420.
        for (int i = 0; i < kShownAchievements; ++i) drawText(lineText(i), 100, 60 + 40 * i, kDepth);
        drawText(lineText(kShownAchievements), 100, 420, kDepth);
    }

    CSprite2D::UploadBatch(batch);
    if (font) font->EndText();
    if (!Luna3D::BeginScene()) return;
    Luna3D::SetBlendMode(1);
    CSprite2D::DrawBatch(batch);
    // Rendered after the batch so that the text lies over the panel.
    if (font) font->RenderText();
    Luna3D::EndScene();
}
