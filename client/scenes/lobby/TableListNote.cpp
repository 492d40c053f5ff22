/*
 * Picks the note's text key by whether any running table is cached, checking on enable and every
 * frame.
 */
#include "client/scenes/lobby/TableListNote.h"

#include "client/lobby/LobbyCache.h"
#include "client/services/LocalizedText.h"

namespace client::lobby {

void TableListNote::OnEnable() {
    Follow();
}

void TableListNote::LateUpdate() {
    Follow();
}

void TableListNote::Follow() {
    if (!text)
        return;
    const char* key =
        LobbyCache::runningTableTexts.empty() ? "lobby_no_tables" : "lobby_no_tables_filtered";
    // Updates the text only when the key changes.
    if (text->key == key)
        return;
    text->key = key;
    text->UpdateText();
}

} // namespace client::lobby
