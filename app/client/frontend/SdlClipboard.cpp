/*
 * Passes text between std::string and SDL's clipboard; an absent or unreadable clipboard reads as
 * an empty string.
 */
#include "SdlClipboard.h"

#include "engine/log/Debug.h"

#include <SDL.h>

namespace app {

std::string SdlClipboard::GetText() {
    if (!SDL_HasClipboardText())
        return {};
    char* text = SDL_GetClipboardText();
    std::string result = text != nullptr ? text : "";
    // SDL allocated this text, so SDL must free it.
    SDL_free(text);
    return result;
}

void SdlClipboard::SetText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0)
        engine::Debug::LogWarning(std::string("Cannot copy to the clipboard: ") + SDL_GetError());
}

} // namespace app
