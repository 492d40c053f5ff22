/*
 * Creates and destroys a scene here, where GameObject is complete, as unique_ptr needs to delete
 * the roots.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine {

Scene::Scene(std::string name) : name_(std::move(name)) {}
Scene::~Scene() = default;

} // namespace engine
