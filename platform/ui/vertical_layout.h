// Stacks the shown children of its object from the top down, each across the full width (less
// the padding) at its own height, with `spacing` between them, and sets its own height to
// what they take, so that a scroll view's content grows as rows are added.
#pragma once

#include "platform/engine/component.h"

namespace ui {

class VerticalLayout : public engine::Component {
    COMPONENT(VerticalLayout)
public:
    static void Reflect(reflect::Builder<VerticalLayout>& b);
    float padding = 0;  // canvas units at the top, bottom and sides
    float spacing = 0;  // canvas units between two children

    void LateUpdate() override { Arrange(); }
    void Arrange();
};

}  // namespace ui
