/*
 * Turns object lifetimes into paired World calls, so scopes and suspensions stay balanced even
 * when a builder throws.
 */
#include "engine/core/BuildScope.h"

#include "engine/core/World.h"

namespace engine {

BuildScope::BuildScope() {
    World::current().OpenBuildScope();
}
BuildScope::~BuildScope() {
    World::current().CloseBuildScope();
}

BuildScope::Suspend::Suspend() {
    World::current().SuspendBuildScopes();
}
BuildScope::Suspend::~Suspend() {
    World::current().ResumeBuildScopes();
}

} // namespace engine
