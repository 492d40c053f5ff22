/*
 * Fills one transfer row, keeping the raw values for the getters while the labels show formatted
 * amounts, local times and translated prefixes.
 */
#include "client/clubs/TradeRecordItemList.h"

#include "client/clubs/ServerTime.h"
#include "client/lobby/NumberText.h"
#include "client/services/Localization.h"
#include "engine/ui/Label.h"

namespace client {

void TradeRecordItemList::from(const std::string& value) {
    from_ = value;
    if (fromText)
        fromText->text = value;
}

void TradeRecordItemList::to(const std::string& value) {
    to_ = value;
    // The flag is read only here, so changing it afterwards leaves the old wording until `to` is
    // set again.
    if (toText)
        toText->text =
            Localization::GetString(isSendOut ? "club_send_out_to" : "club_claim_back_from") +
            value;
}

void TradeRecordItemList::amount(double value) {
    amount_ = value;
    if (amountText)
        amountText->text = GeneralNumberText(value);
}

void TradeRecordItemList::date(const std::string& value) {
    date_ = value;
    if (dateText)
        dateText->text = LocalTimeText(value);
}

} // namespace client
