#pragma once
// The scene the client shows first. Start-up replaces this choice with the real first screen.

#include <memory>

namespace tavix::platform {
class Scene;
}

namespace tavix::app {

std::shared_ptr<platform::Scene> firstScene();

}  // namespace tavix::app
