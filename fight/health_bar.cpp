/*
 * Searches an object tree depth first, parent before children, for an image that has a fill
 * method, so a plain frame image on the root is passed over. An empty bar reference gives an empty
 * result.
 */
#include "fight/health_bar.h"

#include <functional>

#include "platform/engine/game_object.h"
#include "platform/ui/widgets.h"

namespace fight {

engine::ComponentRef<ui::Image> FillImageOf(const engine::ObjectRef& bar) {
    std::function<ui::Image*(engine::GameObject&)> search = [&](engine::GameObject& o) {
        if (auto* img = o.GetComponent<ui::Image>(); img && img->fillMethod != ui::FillMethod::None)
            return img;
        for (auto& ch : o.children())
            if (auto* c = ch.get())
                if (auto* img = search(*c)) return img;
        return static_cast<ui::Image*>(nullptr);
    };
    engine::GameObject* root = bar.get();
    return root ? search(*root) : nullptr;
}

}  // namespace fight
