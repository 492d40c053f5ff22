#pragma once

#include "engine/core/Template.h"

namespace client {

class Table;

/// One Teen Patti table view of the "Gameplay" scene, as the table host copies it for each table
/// room: felt and seats in the 4-, 5- and 6-seat layouts, the pot, the betting panel, the
/// table's limits, its pop-ups (buy-in, top-up, side show, variations, notices, retry) and its
/// controls (leave, remove, stand up, sit out, top up), on a canvas of its own.
struct TableView {
    static engine::Template<Table> Template();
};

} // namespace client
