#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace client {
class LocalizedText;
}

namespace client::lobby {

// The table list's note while no row shows: the club runs no table, or the filters hide every
// table it runs. Put it on the note's object, with its LocalizedText. Frame loop only.
class TableListNote : public engine::Component {
public:
    engine::Ref<LocalizedText> text;

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Follow();
};

} // namespace client::lobby
