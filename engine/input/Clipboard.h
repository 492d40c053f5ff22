#pragma once

#include <memory>
#include <string>

namespace engine {

// The system clipboard's text, as text fields copy, cut and paste it. The desktop front end
// installs the system's; until one is installed (headless runs, tests) a clipboard inside the
// process holds the text. Dropped whenever an Engine is created or destroyed. Frame loop only.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    // The text on the clipboard (UTF-8), empty when it holds none.
    virtual std::string GetText() = 0;
    virtual void SetText(const std::string& text) = 0;

    // The installed clipboard, or the process's own.
    static Clipboard& current();
    static void Set(std::shared_ptr<Clipboard> clipboard);
};

// A clipboard that keeps its text in memory: the default, and the test double.
class MemoryClipboard final : public Clipboard {
public:
    std::string GetText() override { return text; }
    void SetText(const std::string& value) override { text = value; }
    std::string text;
};

} // namespace engine
