/*
 * Builds the connection display for a screen: signal bars on one parent, and a retry pop-up and a
 * progress line on the canvas. Both covers start hidden and are handed to a ConnectionRetry on the
 * canvas, which also receives the labels it writes to. The two buttons call back into that
 * component, and the caller gets it as the result.
 */
#include "client/scenes/ConnectionHealth.h"

#include "client/scenes/Palette.h"
#include "client/scenes/SceneBuilder.h"
#include "client/services/Localization.h"
#include "client/services/LocalizedText.h"
#include "client/session/ConnectionRetry.h"
#include "client/session/NetworkStrengthIndicator.h"
#include "client/ui/ClickAction.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <string>

namespace client {

namespace {

using B = SceneBuilder;
using P = Palette;

// Bars of rising height standing on the indicator's bottom edge. The indicator is configured
// while its object is inactive, so it starts with its levels in place.
void SignalBars(engine::GameObject* parent, engine::Vector2 position) {
    // The bar positions below depend on this size. Bars are 10 wide with centres 14 apart from -21
    // to 21, so they span -26 to 26 of the panel's -28 to 28, and the fourth bar is 44 high, the
    // full height.
    constexpr engine::Vector2 kSize{56, 44};
    engine::GameObject* signal = B::Panel(parent, "Signal", position, kSize);
    signal->SetActive(false);
    for (int level = 0; level < 4; ++level) {
        // Each level is a complete picture of its own, drawn in the same place: level 0 has four
        // bars, level 3 has one.
        engine::GameObject* bars = B::Panel(signal, "Level" + std::to_string(level), {0, 0}, kSize);
        for (int bar = 0; bar < 4 - level; ++bar) {
            // The centre is raised by half the height to keep the feet level: bar 1 is 22 high, so
            // it is centred at -11 and runs from -22 to 0.
            const float height = 11.0f * static_cast<float>(bar + 1);
            B::Image(bars, "Bar" + std::to_string(bar), "",
                     {-21.0f + 14.0f * static_cast<float>(bar), -22.0f + height / 2}, {10, height},
                     P::kPaper);
        }
    }
    signal->AddComponent<NetworkStrengthIndicator>()->indicatorsParent = signal;
    signal->SetActive(true);
}

} // namespace

ConnectionRetry* ConnectionHealth::Build(engine::GameObject* canvas,
                                         engine::GameObject* signalParent,
                                         engine::Vector2 signalPosition) {
    SignalBars(signalParent, signalPosition);
    // The pop-up covers the screen, so nothing behind it can be pressed while it is open.
    engine::GameObject* popup = B::Shade(canvas, "RetryPopup", 0.5f);
    popup->SetActive(false);
    B::Image(popup, "Box", "", {0, 0}, {600, 280}, B::Hex(0x1B1B1B, 0.94f));
    // No LocalizedText is attached to this label, unlike the fixed captions, because
    // ConnectionRetry is given it to write what happened.
    engine::Label* message =
        B::Label(popup, "Message", Localization::GetString("retry_lost"),
                 {.fontSize = 28, .colour = P::kPaper, .fontStyle = engine::FontStyle::Bold},
                 {0, 55}, {560, 110});
    // While a retry is under way the screen stays out of reach too.
    engine::GameObject* progress = B::Shade(canvas, "RetryProgress", 0.5f);
    progress->SetActive(false);
    B::Image(progress, "Box", "", {0, 0}, {600, 120}, B::Hex(0x1B1B1B, 0.94f));
    B::Label(progress, "Message", "",
             {.fontSize = 28, .colour = P::kPaper, .fontStyle = engine::FontStyle::Bold}, {0, 0},
             {560, 100});
    // The label was created empty; its words come from this key. The lookup goes by the child name
    // given just above, so the two must match.
    LocalizedText::Attach(progress->FindChild("Message"), "retry_trying");
    // It sits on the canvas and not on the pop-up, so hiding the pop-up does not deactivate the
    // component that has to open it.
    auto* retry = canvas->AddComponent<ConnectionRetry>();
    retry->retryPopup = popup;
    retry->messageText = message;
    retry->nextTryText =
        B::Label(popup, "NextTry", "", {.fontSize = 22, .colour = P::kPaper}, {0, -18}, {560, 30});
    retry->retryProgress = progress;
    // The click handlers hold this reference and test it before each call, so a click does nothing
    // once the component is gone.
    const engine::Ref<ConnectionRetry> owner(retry);
    ClickAction::Attach(B::Button(popup, "RetryButton", "Retry", {-130, -70}, {220, 60}, P::kGreen),
                        [owner] {
                            if (owner)
                                owner->OnRetryClick();
                        });
    ClickAction::Attach(B::Button(popup, "QuitButton", "Quit", {130, -70}, {220, 60}, P::kRed),
                        [owner] {
                            if (owner)
                                owner->onQuit();
                        });
    // The captions passed to the buttons are replaced by the texts of these keys.
    LocalizedText::Attach(popup->FindChild("RetryButton"), "retry");
    LocalizedText::Attach(popup->FindChild("QuitButton"), "lobby_quit");
    return retry;
}

} // namespace client
