#pragma once

#include "client/ui/Interpolate.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Label;
} // namespace engine

namespace client {

// A general pop-up with a title, a message and one or two buttons. The pop-up's second child
// is the part shown. `buttonsParent` holds two rows: row 0 with one button, row 1 with two;
// each button has a label below it. The pop-up wires those buttons to BtnPressed itself.
// A press first dismisses the pop-up, then calls that button's function. Frame loop only.
class Popup : public engine::Component {
public:
    // What one Show asked for.
    struct Data {
        std::string title;
        std::string msg;
        std::vector<std::string> btnsActionText;
        std::vector<std::function<void()>> btnsAction;
    };

    engine::Ref<engine::Label> titleText;
    engine::Ref<engine::Label> msgText;
    engine::Ref<engine::GameObject> buttonsParent;
    Interpolate::Scale animScale;

    static engine::Ref<Popup> instance;
    static engine::Ref<engine::GameObject> elements;
    static Data current;

    static void Show(const std::string& title, const std::string& msg,
                     const std::string& btnActionText, std::function<void()> btnAction);
    static void Show(const std::string& title, const std::string& msg,
                     const std::string& btn1ActionText, std::function<void()> btn1Action,
                     const std::string& btn2ActionText, std::function<void()> btn2Action);
    static void Dismiss();
    // Button 0 or 1 of the row shown.
    void BtnPressed(int index);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static void ShowCurrent();
    engine::GameObject* Row(int index) const;

    std::vector<engine::Subscription> buttons_;
    static const bool registered_;
};

} // namespace client
