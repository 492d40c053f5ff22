#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>

namespace engine {
class Label;
}

namespace client {

/// The day countdown: started with m minutes, it counts 24 hours less m down on game time,
/// writing the time left as "HH:MM:SS" into `target` every frame (hours wrap at a day) until
/// 00:00:00, which the label keeps. Started with a day or more it ends at once, writing nothing.
/// Starting again replaces the count. Frame loop only.
class DayCountdown : public engine::Component {
public:
    static constexpr std::int64_t kDayMinutes = 24 * 60;

    engine::Ref<engine::Label> target;

    void Begin(std::int64_t minutes);
    /// Stops counting; the label keeps what it shows.
    void Stop() { running_ = false; }
    bool running() const { return running_; }

    /// Seconds as the label writes them: "23:29:59"; a fraction of a second counts as none.
    static std::string Format(double seconds);

protected:
    void Update() override;

private:
    double remaining_ = 0;
    bool running_ = false;
};

} // namespace client
