#pragma once
// The player record (a static record: one kappa per run). Stage objects, events, bosses, the
// camera, the HUD and the save code read and write its fields directly.
//
// Poses encode the facing by parity (even faces right, odd faces left):
//   0/1 standing, 2/3 walking (also climbing a wall in wall mode), 4/5 dashing,
//   6/7 in the air falling or level, 8/9 in the air rising, 10/11 drilling,
//   12/13 statue forming, 14/15 water jet, 16/17 hurt, 18/19 ducking, 20/21 hyper dash,
//   22/23 arm out, 24 dead, 26 holding on to a ladder, 27/28 climbing (27 right or up,
//   28 left or down), 29 item get, 30 shooter mode, 31 scripted pose of the ending.
#include <cstdint>

struct cKobbel {
    static float nextX, nextY;  // working centre: movement, collisions, lifts and belts move it
    static float x, y;          // committed centre, read by everybody else
    static int maxLife, life;
    static float maxEnergy, energy;
    static int mushrooms;  // 0 to kMushroomCap
    static constexpr int kMushroomCap = 9999;
    static int ufoCount;
    static float walkAccel;  // this frame's (baseWalkAccel, or iceAccel on ice)
    static float walkMaxSpeed;
    static float dashAccel;  // this frame's (baseDashAccel, or iceAccel on ice)
    static float dashMaxSpeed;
    static float vx, vy;
    static float drillSpeed;
    static float hyperDashSpeed;
    static float iceAccel;
    static float baseWalkAccel;
    static float baseDashAccel;
    static float airAccel;
    static float airMinVx, airMaxVx;  // air speed limits of the current jump
    static float jumpHoldAccel;
    static float maxRiseSpeed;
    static float apexBand;  // half width of the speed band around 0 with the weaker gravity
    static float statueFallSpeed;
    static float friction;  // this frame's (baseFriction, or iceFriction on ice)
    static float baseFriction;
    static float iceFriction;
    static float gravity;
    static float apexGravity;
    static float maxFallSpeed;
    static int jumpCount;  // frames the jump has been held
    static int jumpLimit;  // hold limit of the current jump (0 on the ground)
    static int jumpLimitWalk;
    static int jumpLimitFast;
    static int poseFrames;  // frames in the current pose (advanced by draw)
    static int pose;
    static int prevPose;   // the pose at the end of the previous control step
    static int savedPose;  // kept by the item pick-ups while they show the item-get pose
    static uint8_t toolBusy;  // a tool action runs
    static uint8_t toolLock;  // the first part of a tool action: no steering, no tool switching
    static uint8_t climbing;
    static uint8_t noClimbTile;  // working flag of the collision pass
    static int currentTool;      // 0..11, 12 shooter shot, 20 none
    static int toolLockTime;
    static int toolTimer;
    static int toolDuration;
    static uint8_t wallMode;     // clinging to a wall with the wall-walking shoes
    static uint8_t wallContact;  // the wall was touched this frame
    static int wallSide;         // 0 wall on the left of the player, 1 on the right
    static uint8_t invincible;
    static int invincibleDuration;
    static int invincibleTimer;
    static uint8_t inAir;
    static uint8_t onGround;  // landed this frame
    static uint8_t armOut;
    static uint8_t statueForm;
    static uint8_t hyperDash;
    static uint8_t riding;     // carries a block
    static uint8_t inUpdraft;  // a rising current holds the player this frame
    static uint8_t sharedEdgeFound;  // working flag of the collision pass
    static float hitTop, hitLeft, hitRight, hitBottom;
    static int halfWidth, halfHeight;
    static int hitRadius;  // circular contact tests: 12, 4 while ducking, 5 in shooter mode

    // Working and committed centre; the hit box is rebuilt from it (no duck exception).
    static void setPosition(float px, float py);
    // The angle from (px, py) toward the committed centre, the distances as whole pixels.
    static int32_t angleFrom(float px, float py);

    // The per-frame steps the in-game scene calls.
    static void updateControl();   // buttons to speed and pose, then the working centre moves
    static void updateShooter();   // shooter-mode control
    static void collide();         // pushes the working centre out of tiles, objects and events
    static void commitPosition();  // the working centre becomes the committed one; energy refills
    static void draw();
    static void stop();   // speed 0 and every action ended
    static void reset();  // stop, standing pose, life and energy refilled (return to the title)

    // Operations other objects call.
    static void damage(int n);
    static void land();  // the caller has set nextY
    static void hitCeiling(float newY);
    static void bounceOff();  // ends a hyper dash against a wall

    // Tool actions: the start on ITEM inside the control step and the per-frame action.
    static void startToolAction();
    static void updateToolAction();

    // Hit box from the working centre; the duck poses raise the top to 2 above the centre.
    static void rebuildBox(bool duckException = true);
    static bool ducking() { return pose == 18 || pose == 19; }
};
