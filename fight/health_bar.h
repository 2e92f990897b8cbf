// The fill image of an encounter's health bar: the bar object's first image with a fill
// method, on the bar itself or below it.
#pragma once

#include "platform/engine/component.h"

namespace ui {
class Image;
}

namespace fight {
engine::ComponentRef<ui::Image> FillImageOf(const engine::ObjectRef& bar);
}
