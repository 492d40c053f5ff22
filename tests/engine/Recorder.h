/*
 * Turns the order of engine hooks into a list of strings that tests can compare. Recorders sharing
 * a journal show how hooks of different objects interleave.
 */
#pragma once

#include "engine/core/Component.h"

#include <string>
#include <vector>

// A component that writes each hook it receives, as "name.Hook", into a shared journal.
class Recorder : public engine::Component {
public:
    explicit Recorder(std::vector<std::string>* journal) : journal_(journal) {}

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationFocus(bool focused) override { Note(focused ? "Focus" : "Blur"); }
    void OnApplicationQuit() override { Note("Quit"); }

private:
    void Note(const char* hook) { journal_->push_back(name() + "." + hook); }
    // Not owned. It must outlive the component, because OnDisable and OnDestroy still write to it
    // during shutdown.
    std::vector<std::string>* journal_;
};
