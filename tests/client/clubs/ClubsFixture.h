#pragma once

#include "SessionFixture.h"
#include "engine/core/GameObject.h"
#include "realtime/DataObject.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace client {

// SessionFixture with the club commands (and "ClubDetails") scripted on the server: each test
// says what the server answers and reads what it was sent. The panels are rigs of the widgets
// they drive, under the shared overlays (loader, warning box). The player "ravi" is signed in
// with "C1" as his current club.
class ClubsFixture : public SessionFixture {
protected:
    using Script = std::function<realtime::DataObject(const realtime::DataObject& request)>;

    ClubsFixture();
    void SetUp() override;

    // The server answers `command` with what `script` makes of the request; a command without
    // a script is only recorded.
    void Answer(const std::string& command, Script script);
    // The server answers `command` with `answer`, whatever was asked.
    void AnswerWith(const std::string& command, realtime::DataObject answer);
    std::vector<realtime::DataObject> Received(const std::string& command);
    bool WaitForRequests(const std::string& command, std::size_t count);

    // A root object, inactive until the test shows it, and widgets under a parent.
    static engine::GameObject* Root(const std::string& name);
    template <class T> static T* Add(engine::GameObject* parent, const std::string& name);
    // A list container with its fixed first child.
    static engine::GameObject* List(engine::GameObject* parent, const std::string& name);

    static realtime::DataObject Status(bool status, const std::string& message = "");

    bool LoaderShown() const;
    // The warning box's text while it is open, else "".
    std::string WarningShown() const;

private:
    struct Scripted {
        std::mutex mutex;
        std::map<std::string, std::vector<realtime::DataObject>> received;
        std::map<std::string, Script> scripts;
    };
    std::shared_ptr<Scripted> scripted_ = std::make_shared<Scripted>();
};

template <class T> T* ClubsFixture::Add(engine::GameObject* parent, const std::string& name) {
    return engine::GameObject::Create(name, parent)->AddComponent<T>();
}

// Runs the test with the process in a time zone of the POSIX form ("IST-5:30"), and puts the
// one before back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone);
    ~ScopedTimeZone();
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> before_;
};

} // namespace client
