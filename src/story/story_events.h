#pragma once
// The five story events between the boss fights: the witch's greeting at the start, the talk
// after the world-3 chase, the witch carrying the player up after the raven's fight, the ending
// of the main story and the start of the extra world. Each starts in update once the player
// stands on the ground and holds play (event mode 1); its phase is `param`, and the rest runs
// in draw, which calls the dialogue scenes.
#include <cstdint>

#include "story/event_base.h"

// The witch's greeting on the first map (map code 518); once a save (one-shot flag 3).
class cVimmel_Opening final : public cEventObjectBase {
public:
    cVimmel_Opening() { takeShape(518); }
    void update() override;
    void draw() override;  // counter: the flash timer of phase 2
};

// The talk after escaping the two tengu (519), then the way back to the world select.
class cZefaQuillaEvent final : public cEventObjectBase {
public:
    cZefaQuillaEvent() { takeShape(519); }
    void update() override;  // counter: frames since creation
    void draw() override;
};

// After the raven's fight (520): the jet breaks, the witch flies in and carries the player up to
// the shooting stage.
class cVimmel_LastBattle final : public cEventObjectBase {
public:
    cVimmel_LastBattle() { takeShape(520); }
    void update() override;
    void draw() override;

    int32_t riseOffset = -600;  // the witch's height offset while she flies in
};

// The scripted ending of the main story (521): four characters, the camera, the closing picture
// and the way back to the title.
class cEndingEvent final : public cEventObjectBase {
public:
    cEndingEvent() { takeShape(521); }
    void update() override;
    void draw() override;

    struct Character {
        float x = 0.0f, y = 0.0f;  // map pixels
        int32_t anim = 0;          // animation counter
        int32_t mode = 0;          // 1: the player is to the character's right
    };
    Character chars[4];  // A, B, C, D
    int32_t fade = 0;    // 0..255, the closing picture's alpha

private:
    void drawCharacters();
};

// The start of the extra world (523, code field 0): the hidden oni takes the player's tools.
class cExtraStartEvent final : public cEventObjectBase {
public:
    cExtraStartEvent() { takeShape(523); }
    void update() override;
    void draw() override;

    float mistX = 0.0f, mistY = 0.0f;
    float iconX[8] = {}, iconY[8] = {};  // the eight tool icons, map pixels (centres)

private:
    void iconStep();  // moves and draws the icons of the phase, counts the frame
};
