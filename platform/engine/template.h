// A template is a named builder: a tag plus a function that gives a fresh object its
// components, configured values and children. Scenes, pools and spawners all make objects
// from templates.
#pragma once

#include <functional>
#include <string>

namespace engine {

class GameObject;

struct Template {
    std::string name;
    std::string tag;
    std::function<void(GameObject&)> build;
};

}  // namespace engine
