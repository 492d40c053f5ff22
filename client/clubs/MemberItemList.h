#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class Label;
}

namespace client {

// A member row of the member screen: his name and the chosen statistic. Frame loop only.
class MemberItemList : public engine::Component {
public:
    engine::Ref<engine::Label> usernameText;
    engine::Ref<engine::Label> useridText;
    engine::Ref<engine::Label> dataText;

    const std::string& username() const { return username_; }
    void username(const std::string& value);
    const std::string& userId() const { return userId_; }
    void userId(const std::string& value);
    const std::string& data() const { return data_; }
    void data(const std::string& value);

private:
    std::string username_;
    std::string userId_;
    std::string data_;
};

} // namespace client
