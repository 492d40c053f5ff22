#pragma once

#include "engine/core/BuildScope.h"
#include "engine/core/GameObject.h"

#include <cassert>
#include <functional>
#include <string>

namespace engine {

// A prototype of a row, card or bubble: each Instantiate builds a fresh, inactive copy under
// a parent and returns its root's T. The caller sets values and then shows it (SetActive).
template <class T> class Template {
public:
    // Builds the copy's contents on its (already created, inactive) root object; it must add T
    // to the root.
    using Builder = std::function<void(GameObject& root)>;

    Template() = default;
    Template(std::string name, Builder builder)
        : name_(std::move(name)), builder_(std::move(builder)) {}

    explicit operator bool() const { return static_cast<bool>(builder_); }
    const std::string& name() const { return name_; }

    T* Instantiate(GameObject* parent) const {
        assert(builder_ && "Instantiate of an empty Template");
        BuildScope scope;
        GameObject* root = GameObject::Create(name_, parent);
        root->SetActive(false);
        builder_(*root);
        T* component = root->GetComponent<T>();
        assert(component != nullptr && "Template builder did not add its component");
        return component;
    }

private:
    std::string name_;
    Builder builder_;
};

} // namespace engine
