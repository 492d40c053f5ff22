#pragma once

#include "engine/input/Clipboard.h"

namespace app {

/// The desktop's clipboard through SDL (needs SDL's video subsystem, so windows only).
class SdlClipboard final : public engine::Clipboard {
public:
    std::string GetText() override;
    void SetText(const std::string& text) override;
};

} // namespace app
