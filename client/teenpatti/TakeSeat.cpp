/*
 * Turns a click on the seat button into GameManager::OnSeatSelect for this seat, unless the table
 * restricts by location and the player has none.
 */
#include "client/teenpatti/TakeSeat.h"

#include "client/services/Localization.h"
#include "client/session/MyInfo.h"
#include "client/teenpatti/GameManager.h"
#include "client/teenpatti/TableTexts.h"
#include "client/ui/Warning.h"
#include "engine/log/Debug.h"
#include "engine/ui/Button.h"

namespace client {

void TakeSeat::OnEnable() {
    if (takeSeatButton)
        click_ = takeSeatButton->onClick.Subscribe([this] { OnTake(); });
}

void TakeSeat::OnDisable() {
    click_ = {};
}

void TakeSeat::OnTake() {
    GameManager* game = gameManager.get();
    if (!game)
        return;
    // Either coordinate at 0 counts as no location; on an unrestricted table this is only logged
    // and the seat is still requested.
    if (MyInfo::longitude == 0 || MyInfo::latitude == 0) {
        engine::Debug::Log("unable to get your co-orninates");
        // Only a table with the location restriction needs one; the server judges the rest.
        if (game->isGpsRetricted) {
            Warning::Show(Localization::ServerText(table_texts::kLocationNeeded));
            return;
        }
    }
    game->OnSeatSelect(seatNumber);
}

} // namespace client
