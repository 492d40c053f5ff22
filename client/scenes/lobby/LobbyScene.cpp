/*
 * Puts the lobby together in one pass, from the canvas down to the single sections. The
 * LobbyManager and the menu come first because the section builders take references to them and
 * look up their panes in the menu. Some builders also return a part that later ones need: the
 * tables section gives the club header, and the top bar gives the object that the rewards section
 * and the connection display use.
 */
#include "client/scenes/lobby/LobbyScene.h"

#include "client/lobby/ClubDetail.h"
#include "client/lobby/LobbyManager.h"
#include "client/lobby/TableBootSelector.h"
#include "client/scenes/ConnectionHealth.h"
#include "client/scenes/Overlays.h"
#include "client/scenes/lobby/ChipCounterSection.h"
#include "client/scenes/lobby/ClubColumn.h"
#include "client/scenes/lobby/ClubFormSections.h"
#include "client/scenes/lobby/ClubHeaderButtons.h"
#include "client/scenes/lobby/CreateTableSection.h"
#include "client/scenes/lobby/HowToPlaySection.h"
#include "client/scenes/lobby/LobbyPieces.h"
#include "client/scenes/lobby/LobbySections.h"
#include "client/scenes/lobby/LobbyTopBar.h"
#include "client/scenes/lobby/MembersSection.h"
#include "client/scenes/lobby/RewardsSection.h"
#include "client/scenes/lobby/SettingsSection.h"
#include "client/scenes/lobby/StatisticsSection.h"
#include "client/scenes/lobby/TablesSection.h"
#include "client/scenes/lobby/TradeRecordsSection.h"
#include "client/services/AudioPlayer.h"
#include "client/services/Localization.h"
#include "client/session/ConnectionRetry.h"
#include "client/signin/ServerLogout.h"
#include "client/ui/ClickAction.h"
#include "client/ui/MenuManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace client::lobby {

void LobbyScene::Build() {
    using B = SceneBuilder;
    AudioPlayer::Build();
    Localization::Ensure();
    // First, so the loader is there when the lobby shows it on becoming active.
    Overlays::Build();
    engine::GameObject* canvas = B::Canvas("Canvas");
    canvas->AddComponent<ServerLogout>();
    B::Background(canvas, LobbyPieces::kScreen);
    auto* lobby = canvas->AddComponent<LobbyManager>();

    // The offset puts the menu under the top bar: at 604 high it spans -344 to 260, and the bar,
    // 72 high at 308, spans 272 to 344, which leaves a gap of 12.
    MenuManager* menu = LobbySections::Build(canvas, {0, -42});
    engine::GameObject* bar = LobbyTopBar::Build(canvas, *lobby, *menu);
    ClubColumn::Build(*lobby, *menu);
    ClubDetail* header = TablesSection::Build(*lobby, *menu);
    TableBootSelector* form = CreateTableSection::Build(*menu);
    // Goes through CreateTableSection::Open and not LobbySections::OpenWith, because the form's
    // switches have to be set to its starting values on each opening. The handler holds Refs and
    // does nothing if either is empty.
    ClickAction::Attach(header->createButton.get(), [menu = engine::Ref<MenuManager>(menu),
                                                     form = engine::Ref<TableBootSelector>(form)] {
        if (menu && form)
            CreateTableSection::Open(*menu, *form);
    });
    SettingsSection::Build(*lobby, *menu);
    HowToPlaySection::Build(*menu);
    ClubFormSections::Build(*menu, *header);
    MembersSection::Build(*menu);
    ChipCounterSection::Build(*menu);
    TradeRecordsSection::Build(*menu);
    StatisticsSection::Build(*menu);
    RewardsSection::Build(*lobby, *menu, bar);
    // Needs the header from TablesSection::Build, as ClubFormSections does, so both must stay
    // after it.
    ClubHeaderButtons::Build(*header, *menu);

    lobby->connectionRetry = ConnectionHealth::Build(canvas, bar, {584, 0});
}

} // namespace client::lobby
