#include "platform/render/shapes.h"

#include <map>

namespace render {

namespace {
std::map<std::string, Shape, std::less<>>& Library() {
    static std::map<std::string, Shape, std::less<>> shapes;
    return shapes;
}
}  // namespace

void Shapes::Add(std::string name, Shape shape) {
    Library()[std::move(name)] = std::move(shape);
}

const Shape* Shapes::Get(std::string_view name) {
    auto& lib = Library();
    auto it = lib.find(name);
    return it == lib.end() ? nullptr : &it->second;
}

}  // namespace render
