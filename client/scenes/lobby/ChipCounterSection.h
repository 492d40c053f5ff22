#pragma once

namespace client {
class MenuManager;
}

namespace client::lobby {

// The manager's chip counter: the members with their club chips and tick boxes, and the send-out
// and claim-back boxes where he types the chips for each ticked member. Opening it lists the
// members.
struct ChipCounterSection {
    static void Build(MenuManager& menu);
};

} // namespace client::lobby
