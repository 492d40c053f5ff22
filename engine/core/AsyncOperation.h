#pragma once

#include "engine/core/Event.h"

#include <string>

namespace engine {

// Progress of a background scene load.
class AsyncOperation {
public:
    explicit AsyncOperation(std::string sceneName) : sceneName_(std::move(sceneName)) {}

    const std::string& sceneName() const { return sceneName_; }
    bool isDone() const { return done_; }
    // False when the scene was unknown (an error is logged).
    bool succeeded() const { return succeeded_; }
    float progress() const { return done_ ? 1.0f : 0.0f; }
    // Raised once, when the load has finished.
    Event<> completed;

private:
    friend class World;
    std::string sceneName_;
    bool done_ = false;
    bool succeeded_ = false;
};

} // namespace engine
