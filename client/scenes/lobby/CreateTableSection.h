#pragma once

namespace client {
class MenuManager;
class TableBootSelector;
} // namespace client

namespace client::lobby {

/// The club manager's table creation form (TableBootSelector) in its section: table name and
/// fee, boot and buy-in, game type, minimum and maximum players, turn time, auto-extension,
/// network-address and location limits, and the create button. Back at the tables once the
/// server has made the table.
struct CreateTableSection {
    static TableBootSelector* Build(MenuManager& menu);
    /// Opens the form with its switches showing the values it starts from.
    static void Open(MenuManager& menu, TableBootSelector& form);
};

} // namespace client::lobby
