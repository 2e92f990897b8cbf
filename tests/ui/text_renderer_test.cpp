/*
 * Checks text measuring, placement and glyph reuse with the installed DejaVu Sans, and UTF-8
 * decoding and a failed font load without it. The fixture's renderer keeps its glyphs in the atlas
 * and adds vertices to the draw list, so the tests judge placement by the x of those vertices and
 * reuse by the glyph count.
 */
#include "platform/ui/text_renderer.h"

#include <gtest/gtest.h>

namespace {

class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        fonts = ui::FindDejaVuSans();
        // A skip in SetUp keeps the test body from running, so a machine without the font reports
        // a skip, not a failure.
        if (fonts.regular.empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
        ASSERT_TRUE(text.Load(fonts));
    }
    ui::FontFiles fonts;
    // The atlas must be declared before the renderer: members are built in this order, and the
    // renderer is constructed from the atlas.
    render::TextureAtlas atlas{512};
    ui::TextRenderer text{atlas};
    render::DrawList list;
};

TEST_F(TextTest, LinesGetWiderWithMoreTextLargerTypeAndBold) {
    float short1 = text.MeasureLine("SCORE", 24, false);
    EXPECT_GT(short1, 24);
    EXPECT_GT(text.MeasureLine("SCORE 100", 24, false), short1);
    EXPECT_NEAR(text.MeasureLine("SCORE", 48, false), 2 * short1, 2);
    EXPECT_GT(text.MeasureLine("SCORE", 24, true), short1);
}

TEST_F(TextTest, AlignmentPlacesTheLineInItsBox) {
    ui::TextStyle st;
    st.pixelSize = 20;
    auto leftmost = [&](ui::Align a) {
        list.Clear();
        st.align = a;
        text.Draw(list, "HI", 0, 0, 200, 40, st);
        float x = 1e9f;
        for (const auto& v : list.vertices) x = std::min(x, v.x);
        return x;
    };
    float l = leftmost(ui::Align::Left), c = leftmost(ui::Align::Center),
          r = leftmost(ui::Align::Right);
    EXPECT_LT(l, 5);
    // A centred line starts half its width to the left of 100, so a start above 80 means "HI" is
    // less than 40 wide.
    EXPECT_GT(c, 80);
    EXPECT_LT(c, 100);
    EXPECT_GT(r, 170);
}

TEST_F(TextTest, AWordWiderThanItsBoxShrinksTheTextToFit) {
    ui::TextStyle st;
    st.pixelSize = 40;
    st.align = ui::Align::Left;
    text.Draw(list, "UNBREAKABLEWORD", 0, 0, 100, 60, st);
    float right = 0;
    for (const auto& v : list.vertices) right = std::max(right, v.x);
    EXPECT_LE(right, 101);
}

TEST_F(TextTest, GlyphsArePaintedOnceAndOnlyAgainAfterTheAtlasIsEmptied) {
    ui::TextStyle st;
    st.pixelSize = 30;
    text.Draw(list, "ABBA", 0, 0, 300, 50, st);
    size_t glyphs = text.glyphCount();
    EXPECT_EQ(glyphs, 2u);
    text.Draw(list, "BAAB", 0, 0, 300, 50, st);
    EXPECT_EQ(text.glyphCount(), glyphs);
    // BeginFrame has to follow the reset before the count is read: by then the renderer has let go
    // of glyphs whose places in the atlas are gone.
    atlas.Reset();
    text.BeginFrame();
    EXPECT_EQ(text.glyphCount(), 0u);
}

TEST(Utf8, CodePointsAndMalformedBytes) {
    std::string s = "A\xC3\xA9\xE2\x98\x85\xF0\x9F\x9A\x80\xFF";  // A é ★ 🚀, then a stray byte
    size_t i = 0;
    EXPECT_EQ(ui::NextCodepoint(s, i), 'A');
    EXPECT_EQ(ui::NextCodepoint(s, i), 0xE9u);
    EXPECT_EQ(ui::NextCodepoint(s, i), 0x2605u);
    EXPECT_EQ(ui::NextCodepoint(s, i), 0x1F680u);
    // A byte that starts no sequence gives U+FFFD and still moves the index on, so a loop over
    // malformed text reaches its end.
    EXPECT_EQ(ui::NextCodepoint(s, i), 0xFFFDu);
    EXPECT_EQ(i, s.size());
    std::string cut = "\xE2\x98";  // ends in the middle of a character
    i = 0;
    EXPECT_EQ(ui::NextCodepoint(cut, i), 0xFFFDu);
    EXPECT_LE(i, cut.size());
}

TEST(Fonts, AMissingFontIsReportedNotCrashedOn) {
    render::TextureAtlas atlas(64);
    ui::TextRenderer text(atlas);
    std::string error;
    EXPECT_FALSE(text.Load({"/no/such/font.ttf", ""}, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(text.loaded());
    render::DrawList list;
    text.Draw(list, "nothing", 0, 0, 100, 100, {});
    EXPECT_TRUE(list.vertices.empty());
}

}  // namespace
