/*
 * Brings up the headless device with a batch in each chosen sprite slot. stop() releases the
 * batches before the device goes, and shuts down only a device that start() brought up.
 */
#include "support/stage_test_device.h"

#include "frame/resources.h"
#include "kit/graphics.h"
#include "kit/headless.h"

bool StageTestDevice::start(const std::vector<int>& slots) {
    if (!KitTest::InitHeadless()) return false;
    started_ = true;
    for (int s : slots) spriteSlotTable[s].sprite = CSprite2D::Create(600, 1, false);
    KitTest::RecordQuads(true);
    KitTest::ClearQuadRecords();
    return true;
}

void StageTestDevice::stop() {
    for (cSpriteSlot& slot : spriteSlotTable) {
        CSprite2D::Release(slot.sprite);
        slot.sprite = nullptr;
    }
    if (started_) KitTest::Shutdown();
    started_ = false;
}
