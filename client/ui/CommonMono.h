#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace client {

// Host of the routines that belong to no particular screen object (delayed calls,
// interpolations, web requests). It lives in the active scene, so a scene change ends what
// runs on it; the next request makes a new host. Frame loop only.
class CommonMono : public engine::Component {
public:
    // The stored host if it exists and its object is active; otherwise a new object
    // "CommonMono" with a fresh host, stored and returned.
    static CommonMono* instance();

private:
    static engine::Ref<CommonMono> stored_;
};

} // namespace client
