/*
 * Updates one reward day's tick and chip label, passing over either when it is not set.
 */
#include "client/rewards/DailyRewarditemList.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"

#include <cmath>
#include <cstdio>

namespace client {

void DailyRewarditemList::SetCollected(bool collected) {
    if (tick)
        tick->SetActive(collected);
}

void DailyRewarditemList::SetAmount(double chips) {
    if (!amountText)
        return;
    char text[32];
    // An amount equal to its own rounding is whole: 500 reads "500", 12.5 reads "12.50".
    if (std::round(chips) == chips)
        std::snprintf(text, sizeof text, "%.0f", chips);
    else
        std::snprintf(text, sizeof text, "%.2f", chips);
    amountText->text = text;
}

} // namespace client
