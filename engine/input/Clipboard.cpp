/*
 * Keeps one replaceable clipboard for the process and makes an in-memory one when it is needed and
 * none is installed.
 */
#include "engine/input/Clipboard.h"

#include "engine/core/ProcessState.h"

namespace engine {

namespace {
std::shared_ptr<Clipboard>& installed() {
    static std::shared_ptr<Clipboard> clipboard;
    // A static initialiser runs once, so the reset is registered only on the first call.
    static const bool registered = [] {
        ProcessState::Register(&clipboard, [] { clipboard.reset(); });
        return true;
    }();
    (void)registered;
    return clipboard;
}
} // namespace

Clipboard& Clipboard::current() {
    std::shared_ptr<Clipboard>& clipboard = installed();
    if (!clipboard)
        clipboard = std::make_shared<MemoryClipboard>();
    return *clipboard;
}

void Clipboard::Set(std::shared_ptr<Clipboard> clipboard) {
    installed() = std::move(clipboard);
}

} // namespace engine
