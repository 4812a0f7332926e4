// Sign posts: the plain post with one of the fixed texts the map chooses, and the post with the
// witch's figure and its one message. Near the post a panel grows in the middle of the screen;
// once it is open the text shows with a turning emblem, and walking away shrinks it again.
#include "story/signs.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "base/game_texts.h"
#include "frame/resources.h"
#include "stage/camera.h"
#include "stage/factory_makers.h"
#include "stage/game_scene.h"
#include "stage/player.h"
#include "story/event_base.h"

namespace {

constexpr int kCommonObjectSlot = 6;
constexpr float kDepth = 32767.0f;
constexpr uint32_t kOpaque = 0xFFFFFFFFu;
constexpr float kNear = 50.0f;
constexpr int32_t kPanelSteps = 31;
constexpr int32_t kTextFromStep = 30;
constexpr int kJetTool = 7;
constexpr int kDownstairsId = 0;
constexpr int kDoorUpId = 96;


}  // namespace

const char* signText(int id, int tool) {
    if (id == kDownstairsId)
        return "下の方には、何も持ってないと\n行っても意味がなさそうだな。\nなにかアイテムを持ってきてからのほうが\nいいと思うぜ。";
    if (id == kDoorUpId) {
        return tool == kJetTool ? "そう。あなたはもう飛べるのね。\n進みなさい。\n…楽しくなるわ。"
                                : "上に戻る扉。\nまだ行くべき場所も\nあるかもしれないわね";
    }
    if (id < 0 || id >= kSignTextCount) return nullptr;
    char key[8];
    std::snprintf(key, sizeof key, "%d", id);
    return gameText("sign", key);
}

const char* portraitSignText() {
    return "よくここまできたな。\nこれがあればもうちょっと自由に\n動けるんじゃないか？\n応援してるぜ～。";
}

class Tatehuda01 : public cEventObjectBase {
public:
    Tatehuda01() { takeShape(600); }

    // The near flag, written every frame.
    void update() override {
        const float dx = x - cKobbel::x;
        const float dy = y - cKobbel::y;
        param = std::sqrt(dx * dx + dy * dy) <= kNear ? 1 : 0;
    }

    void draw() override {
        stepPanel();
        if (cGameScene::itemWindowOpen != 0 || cGameScene::pauseOpen != 0) return;
        drawSprite(kCommonObjectSlot, RectF{120, 0, 40, 40}, RectF{toViewX(x - 20.0f), toViewY(y - 20.0f), 40, 40}, kDepth,
                   kOpaque);
        drawPanel();
        if (counter < kTextFromStep) return;
        if (const char* text = signText(param2, cKobbel::currentTool))
            drawText(text, 125, param2 == kDownstairsId ? 120 : 140, kDepth);
        drawEmblem();
    }

protected:
    explicit Tatehuda01(int32_t mapCode) { takeShape(mapCode); }

    // The panel opens one step a frame while the player is near and closes while not.
    void stepPanel() {
        if (param == 1 && counter < kPanelSteps) ++counter;
        if (param == 0 && counter > 0) --counter;
    }

    void drawPanel() const {
        const float n = static_cast<float>(counter);
        drawSprite(kCommonObjectSlot, RectF{0, 160, 480, 360}, RectF{320.0f - 7.0f * n, 240.0f - 5.0f * n, 14.0f * n, 9.0f * n},
                   kDepth, kOpaque);
    }

    void drawEmblem() {
        emblemAngle = (emblemAngle + 200) & 0xFFFF;  // one turn every 65536 units
        drawSpriteRotated(kCommonObjectSlot, RectF{481, 161, 83, 83}, RectF{70, 50, 83, 83}, kDepth, emblemAngle, 0, 0,
                          0xF0FFFFFFu);
    }

    int32_t emblemAngle = 0;
};

// Stays in sight while the item window or the pause menu is open.
class Tatehuda_vimmel final : public Tatehuda01 {
public:
    Tatehuda_vimmel() : Tatehuda01(601) {}

    void draw() override {
        stepPanel();
        drawSprite(kCommonObjectSlot, RectF{40, 0, 40, 80}, RectF{toViewX(x - 20.0f), toViewY(y - 40.0f), 40, 80}, kDepth,
                   kOpaque);
        drawPanel();
        if (counter < kTextFromStep) return;
        if (param2 == 0) drawText(portraitSignText(), 125, 140, kDepth);
        drawEmblem();
    }
};

cEventObjectBase* create_Tatehuda01() { return new Tatehuda01(); }
cEventObjectBase* create_Tatehuda_vimmel() { return new Tatehuda_vimmel(); }
