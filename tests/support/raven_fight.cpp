/*
 * Moves the player about the boss's room without flying, by writing the position and clearing the
 * speed. dodge() picks the spot and hands it to place().
 */
#include "support/raven_fight.h"

#include <algorithm>
#include <cmath>

#include "objects/enemy_base.h"
#include "stage/map_base.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "story/raven_boss.h"

namespace RavenFight {

void place(float x, float y) {
    cKobbel::setPosition(x, y);
    cKobbel::vx = 0.0f;
    cKobbel::vy = 0.0f;
}

// Scores each grid point by its distance to the nearest danger, the boss or a harmful object, and
// takes the highest score. On a tie the first point found stays, the upper and then the left one.
void dodge(const Boss04& b) {
    float bestX = 200.0f, bestY = 200.0f, best = -1.0f;
    const float lowest = std::min(2900.0f, b.phase >= Boss04::kRound2 ? b.lavaY + 300.0f : 2900.0f);
    for (float y = 200.0f; y <= lowest; y += 120.0f)
        for (float x = 120.0f; x <= currentMap->width - 140.0f; x += 120.0f) {
            float nearest = std::hypot(x - b.x, y - b.y);
            for (const cEnemyObjectBase* o : cObjectManager::stageObjects)
                if (o->harmful == 1) nearest = std::min(nearest, std::hypot(x - o->x, y - o->y));
            if (nearest > best) {
                best = nearest;
                bestX = x;
                bestY = y;
            }
        }
    place(bestX, bestY);
}

}  // namespace RavenFight
