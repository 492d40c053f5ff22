/*
 * Supplies the text measurer in use, falling back to a fixed width per code point when none is
 * installed.
 */
#include "engine/ui/TextMetrics.h"

#include "engine/core/ProcessState.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {

class FixedAdvance final : public TextMetrics {
public:
    // Counts code points, not bytes: three accented letters at size 20 measure 3 * 20 * 0.5 = 30.
    float Width(std::string_view utf8, float size) const override {
        return static_cast<float>(Utf8::CodePoints(utf8)) * size * kDefaultAdvance;
    }
};

std::shared_ptr<TextMetrics>& installed() {
    static std::shared_ptr<TextMetrics> metrics;
    static const bool registered = [] {
        ProcessState::Register(&metrics, [] { metrics.reset(); });
        return true;
    }();
    (void)registered;
    return metrics;
}

} // namespace

const TextMetrics& TextMetrics::current() {
    std::shared_ptr<TextMetrics>& metrics = installed();
    // Created on demand, so the reference is valid even after a reset or Set(nullptr).
    if (!metrics)
        metrics = std::make_shared<FixedAdvance>();
    return *metrics;
}

void TextMetrics::Set(std::shared_ptr<TextMetrics> metrics) {
    installed() = std::move(metrics);
}

} // namespace engine
