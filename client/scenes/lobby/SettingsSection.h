#pragma once

namespace client {
class LobbyManager;
class MenuManager;
} // namespace client

namespace client::lobby {

/// The settings: the sound effects, music and vibration switches (kept on the device), the
/// language, a screenshot and quitting the app.
struct SettingsSection {
    static void Build(LobbyManager& lobby, MenuManager& menu);
};

} // namespace client::lobby
