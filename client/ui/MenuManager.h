#pragma once

#include "engine/core/Component.h"

namespace client {

// The lobby menu: a container whose children are sections, child 0 a fixed part and one
// other section shown at a time (child 1 when the menu becomes active). Frame loop only.
class MenuManager : public engine::Component {
public:
    // Shows children 0 and 1 and hides the others.
    void WhenScriptEnable();
    // Shows child n and hides every other child from index 1 on; child 0 is left as it is.
    // With no child n it logs an error and changes nothing.
    void ActivateMenuManager(int number);

protected:
    void OnEnable() override;
};

} // namespace client
