#include "client/ui/CommonMono.h"

#include "engine/core/GameObject.h"

namespace client {

// A Ref reads empty once its object is gone, so a new engine starts without a host.
engine::Ref<CommonMono> CommonMono::stored_;

CommonMono* CommonMono::instance() {
    CommonMono* host = stored_.get();
    if (host != nullptr && host->gameObject()->activeInHierarchy() &&
        !host->gameObject()->destroyRequested())
        return host;
    host = engine::GameObject::Create("CommonMono")->AddComponent<CommonMono>();
    stored_ = host;
    return host;
}

} // namespace client
