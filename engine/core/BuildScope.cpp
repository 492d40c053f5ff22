#include "engine/core/BuildScope.h"

#include "engine/core/World.h"

namespace engine {

BuildScope::BuildScope() {
    World::current().OpenBuildScope();
}
BuildScope::~BuildScope() {
    World::current().CloseBuildScope();
}

} // namespace engine
