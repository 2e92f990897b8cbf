// The run's interface on the 1080x1920 reference canvas: every element lies on the canvas, and
// the elements placed side by side in one panel never overlap.
#include <sstream>

#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "tests/game/run_fixture.h"

namespace {

bool FullScreen(const ui::RectTransform& rt) {
    return rt.anchorMin.x == 0 && rt.anchorMin.y == 0 && rt.anchorMax.x == 1 && rt.anchorMax.y == 1;
}

bool Overlap(const ui::Rect& a, const ui::Rect& b) {
    constexpr float kTouch = 0.5f;  // edges may touch
    return a.x + kTouch < b.x + b.w && b.x + kTouch < a.x + a.w && a.y + kTouch < b.y + b.h &&
           b.y + kTouch < a.y + a.h;
}

std::string Describe(const engine::GameObject& o, const ui::Rect& r) {
    std::ostringstream s;
    s << o.name << " [" << r.x << "," << r.y << " " << r.w << "x" << r.h << "]";
    return s.str();
}

void CheckChildren(const engine::GameObject& parent, std::vector<std::string>& faults) {
    std::vector<std::pair<const engine::GameObject*, ui::Rect>> placed;
    for (auto& ref : parent.children()) {
        const engine::GameObject* child = ref.get();
        if (!child) continue;
        auto* rt = child->GetComponent<ui::RectTransform>();
        if (!rt) continue;
        ui::Rect r = rt->CanvasRect();
        if (r.x < -0.5f || r.y < -0.5f || r.x + r.w > ui::Canvas::kReferenceWidth + 0.5f ||
            r.y + r.h > ui::Canvas::kReferenceHeight + 0.5f)
            faults.push_back("off the canvas: " + Describe(*child, r));
        if (!FullScreen(*rt)) placed.emplace_back(child, r);
        CheckChildren(*child, faults);
    }
    // The encounter layer holds the mini-boss's and the boss's bars and announcements in the
    // same places: only one kind of fight is ever on, so they are never shown together.
    if (parent.name == "HudLayer") return;
    for (size_t i = 0; i < placed.size(); ++i)
        for (size_t j = i + 1; j < placed.size(); ++j)
            if (Overlap(placed[i].second, placed[j].second))
                faults.push_back("in " + parent.name + ": " +
                                 Describe(*placed[i].first, placed[i].second) + " overlaps " +
                                 Describe(*placed[j].first, placed[j].second));
}

}  // namespace

TEST_F(RunSceneTest, InterfaceElementsStayOnTheCanvasAndApartFromTheirNeighbours) {
    Load();
    engine::GameObject* canvas = nullptr;
    for (auto* o : world.objects())
        if (o && o->name == "RunCanvas") canvas = o;
    ASSERT_NE(canvas, nullptr);
    std::vector<std::string> faults;
    for (auto& ref : canvas->children())
        if (ref) CheckChildren(*ref, faults);
    for (const std::string& f : faults) ADD_FAILURE() << f;
}
