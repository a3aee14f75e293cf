/*
 * Draws widgets in a real window and reads the pixels back to check shape, colour, order, clipping
 * and text. A test puts widgets on the fixture's canvas, calls frame() to draw them, and samples
 * the returned capture at screen points counted from the lower left. Pictures are small generated
 * files in a temporary folder, made known through Resources before the frame that needs them. The
 * last, parameterised test draws the same widgets a second time with a UIRenderer of its own and
 * compares the two captures channel by channel.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "SdlTestSupport.h"
#include "TestSupport.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/ScrollList.h"
#include "platform/sdl/Fonts.h"
#include "platform/sdl/Gl.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/UIRenderer.h"

using namespace platform;
using namespace sdl_test;

namespace {

/// Widgets on a black screen (no camera), laid out one layout unit to one pixel.
class WidgetTest : public WindowTest {
protected:
    // A skip raised in the base SetUp only returns from that function, so it has to be asked for
    // again here before anything is built. The reference resolution equals the window's size,
    // which makes the scale 1 and lets the tests use layout units as pixel coordinates.
    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped()) return;
        canvas = addCanvas();
        canvas->getComponent<Canvas>()->referenceResolution = {640, 360};
    }
    /// A widget whose lower-left corner is at `x`, `y` on the screen.
    Image* imageAt(float x, float y, float w, float h, glm::vec4 color) {
        // addImage is given the centre, so half the size is added: an image 100 wide at x = 10
        // gets 60 and covers 10 to 110.
        Image* image = addImage(canvas, {0, 0}, {x + w / 2, y + h / 2}, {w, h}, color);
        return image;
    }
    Text* textAt(float x, float y, float w, float h, const std::string& s, float size) {
        Text* t = addText(canvas, {0, 0}, {x + w / 2, y + h / 2}, {w, h}, s, size);
        // Makes the first glyph start at `x`, so a test can find a later character by adding up
        // advances.
        t->alignment = TextAnchor::MiddleLeft;
        return t;
    }
    GameObject* canvas = nullptr;
};

glm::vec3 pixel(const sdl::Capture& c, int x, int y) {
    const auto p = c.atScreenPoint(x, y);
    return {p[0], p[1], p[2]};
}

/// Pixels in a screen rectangle that are clearly lit, and how many of those are pure red or white.
struct Ink {
    int lit = 0;
    int red = 0;
    int white = 0;
};
// `x1` and `y1` are exclusive. No pixel counts as both red and white, and a lit one may be
// neither, such as a blue one.
Ink inkIn(const sdl::Capture& c, int x0, int y0, int x1, int y1) {
    Ink ink;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const glm::vec3 p = pixel(c, x, y);
            // The brightest channel decides, so a pure blue pixel is lit while the dim, smoothed
            // edges of glyphs are left out.
            if (std::max({p.r, p.g, p.b}) < 160) continue;
            ++ink.lit;
            if (p.r > 160 && p.g < 60 && p.b < 60) ++ink.red;
            if (p.r > 160 && p.g > 160 && p.b > 160) ++ink.white;
        }
    }
    return ink;
}

/// Which pixels of a screen rectangle are inked, as a mask.
std::vector<bool> inkMask(const sdl::Capture& c, int x0, int y0, int w, int h) {
    // Goes row by row from the bottom and holds w * h entries, so masks of equal size can be
    // compared with ==. Looking at the red channel is enough for the white text tested here.
    std::vector<bool> mask;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) mask.push_back(pixel(c, x, y).r > 100);
    }
    return mask;
}

} // namespace

TEST_F(WidgetTest, ImagesFillRoundAndDim) {
    imageAt(10, 10, 100, 100, {1, 0, 0, 1})->fillMethod = FillMethod::Horizontal;
    // Relies on the first image being the only one under the canvas so far. Half of 100 from x =
    // 10 ends the fill at 60, between the samples at 30 and 90.
    canvas->getComponentInChildren<Image>()->fillAmount = 0.5f;
    Image* vertical = imageAt(120, 10, 100, 100, {0, 1, 0, 1});
    vertical->fillMethod = FillMethod::Vertical;
    vertical->fillAmount = 0.3f;
    // The corner's circle is centred at (260, 40); the sample at (232, 12) is 28 off both ways,
    // about 39.6 away and so outside the radius of 30.
    imageAt(230, 10, 100, 100, {0, 0, 1, 1})->cornerRadius = 30;
    Image* dimmed = imageAt(340, 10, 100, 100, {1, 1, 1, 1});
    dimmed->gameObject().addComponent<Button>()->interactable = false;
    Image* empty = imageAt(450, 10, 100, 100, {1, 1, 1, 1});
    empty->fillMethod = FillMethod::Radial;
    empty->fillAmount = 0;

    const sdl::Capture shot = frame();
    EXPECT_EQ(pixel(shot, 30, 60), glm::vec3(255, 0, 0));
    EXPECT_EQ(pixel(shot, 90, 60), glm::vec3(0, 0, 0)) << "horizontal fill stops halfway";
    EXPECT_EQ(pixel(shot, 170, 20), glm::vec3(0, 255, 0));
    EXPECT_EQ(pixel(shot, 170, 60), glm::vec3(0, 0, 0)) << "vertical fill from the bottom";
    EXPECT_EQ(pixel(shot, 280, 60), glm::vec3(0, 0, 255));
    EXPECT_EQ(pixel(shot, 232, 12), glm::vec3(0, 0, 0)) << "rounded corner";
    EXPECT_EQ(pixel(shot, 280, 12), glm::vec3(0, 0, 255)) << "straight edge";
    EXPECT_NEAR(pixel(shot, 390, 60).r, 255 * 0.78f * 0.5f, 2) << "a button that cannot be pressed is dimmed";
    EXPECT_EQ(pixel(shot, 500, 60), glm::vec3(0, 0, 0)) << "radial fill of nothing";
}

TEST_F(WidgetTest, ATurnedImageTurnsAboutItsCentre) {
    // A bar standing upright, turned a quarter counter-clockwise: it lies along the row then.
    Image* bar = imageAt(90, 60, 20, 120, {1, 0, 0, 1});
    // The bar covers x 90 to 110 and y 60 to 180 around (100, 120). Turned, it covers x 40 to 160
    // and y 110 to 130, so the samples at 50 and 150 are inside and its old top at y = 170 is
    // empty.
    bar->rotation = 90;
    Image* upright = imageAt(400, 60, 20, 120, {0, 1, 0, 1});
    (void)upright;
    const sdl::Capture shot = frame();
    EXPECT_EQ(pixel(shot, 50, 120), glm::vec3(255, 0, 0)) << "left of the centre after the turn";
    EXPECT_EQ(pixel(shot, 150, 120), glm::vec3(255, 0, 0)) << "right of the centre";
    EXPECT_EQ(pixel(shot, 100, 170), glm::vec3(0, 0, 0)) << "where its top was";
    EXPECT_EQ(pixel(shot, 410, 170), glm::vec3(0, 255, 0)) << "an unturned image stands as laid out";
}

TEST_F(WidgetTest, SpritesDrawTheirPictureAndMissingOnesTheirColour) {
    testing_support::TempDir assets;
    std::filesystem::create_directories(assets.path() + "/image/test");
    sdl::Capture picture;  // 2x2: red, green over blue, white
    picture.width = picture.height = 2;
    // Rows go from the top while screen points count from the bottom, so red and green are looked
    // for at y = 85, blue and white at y = 35.
    picture.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    ASSERT_TRUE(sdl::writePng(assets.path() + "/image/test/quad.png", picture, nullptr));
    Resources::setAssetsDir(assets.path());

    imageAt(10, 10, 100, 100, {1, 1, 1, 1})->sprite = "image/test/quad";
    imageAt(120, 10, 100, 100, {1, 1, 0, 1})->sprite = "image/test/none";
    Image* tinted = imageAt(230, 10, 100, 100, {0.5f, 0.5f, 0.5f, 1});
    tinted->sprite = "image/test/quad";
    // Two frames are drawn under capture: a warning given afresh in each frame would be counted
    // twice below.
    Log::startCapture();
    const sdl::Capture shot = frame();
    frame();
    Log::stopCapture();
    // Sampled smoothly: near a texel's centre its colour, within a little of its neighbours.
    auto near = [](glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 10; };
    EXPECT_PRED2(near, pixel(shot, 35, 85), glm::vec3(255, 0, 0)) << "top left of the picture";
    EXPECT_PRED2(near, pixel(shot, 85, 85), glm::vec3(0, 255, 0));
    EXPECT_PRED2(near, pixel(shot, 35, 35), glm::vec3(0, 0, 255));
    EXPECT_PRED2(near, pixel(shot, 85, 35), glm::vec3(255, 255, 255));
    EXPECT_EQ(pixel(shot, 170, 60), glm::vec3(255, 255, 0)) << "missing picture: plain colour";
    // (305, 35) lies in the white lower right quarter, so what shows is the tint alone: 0.5 * 255
    // = 127.5.
    EXPECT_NEAR(pixel(shot, 305, 35).r, 128, 2) << "picture times colour";
    int warnings = 0;
    for (const std::string& line : Log::captured()) warnings += line.find("image/test/none") != std::string::npos;
    EXPECT_EQ(warnings, 1) << "a missing picture is reported once";
}

// Pictures share texture pages: magnified, each shows its own texels right to its edge, and
// pictures and text drawn over each other keep the order they were laid out in.
TEST_F(WidgetTest, PicturesOnASharedPageKeepToTheirOwnTexelsAndTheirOrder) {
    testing_support::TempDir assets;
    std::filesystem::create_directories(assets.path() + "/image/test");
    const std::vector<std::pair<std::string, std::array<std::uint8_t, 3>>> solids = {
        {"red", {255, 0, 0}}, {"green", {0, 255, 0}}, {"blue", {0, 0, 255}}};
    for (const auto& [name, rgb] : solids) {
        sdl::Capture picture;
        picture.width = picture.height = 2;
        for (int i = 0; i < 4; ++i) picture.rgba.insert(picture.rgba.end(), {rgb[0], rgb[1], rgb[2], 255});
        ASSERT_TRUE(sdl::writePng(assets.path() + "/image/test/" + name + ".png", picture, nullptr));
    }
    Resources::setAssetsDir(assets.path());
    // The three meet at x = 110 and 210. The samples lie a pixel or so inside these borders, where
    // filtering that reached past a picture's own texels would mix in something else from the
    // page.
    imageAt(10, 10, 100, 100, {1, 1, 1, 1})->sprite = "image/test/red";
    imageAt(110, 10, 100, 100, {1, 1, 1, 1})->sprite = "image/test/green";
    imageAt(210, 10, 100, 100, {1, 1, 1, 1})->sprite = "image/test/blue";
    // A label over the red picture, and the blue one again over the label's right half.
    imageAt(10, 140, 100, 80, {1, 1, 1, 1})->sprite = "image/test/red";
    // Laid out between two pictures, so grouping quads by texture without regard to order would
    // show up as a hidden label or as white ink on the blue.
    textAt(20, 150, 300, 60, "HHHHHHHH", 40)->color = {1, 1, 1, 1};
    imageAt(170, 140, 150, 80, {1, 1, 1, 1})->sprite = "image/test/blue";

    const sdl::Capture shot = frame();
    for (int y : {11, 60, 108}) {
        EXPECT_EQ(pixel(shot, 11, y), glm::vec3(255, 0, 0)) << "red at its left edge, row " << y;
        EXPECT_EQ(pixel(shot, 108, y), glm::vec3(255, 0, 0)) << "red at its right edge, row " << y;
        EXPECT_EQ(pixel(shot, 111, y), glm::vec3(0, 255, 0)) << "green at its left edge, row " << y;
        EXPECT_EQ(pixel(shot, 208, y), glm::vec3(0, 255, 0)) << "green at its right edge, row " << y;
        EXPECT_EQ(pixel(shot, 211, y), glm::vec3(0, 0, 255)) << "blue at its left edge, row " << y;
    }
    EXPECT_EQ(pixel(shot, 60, 11), glm::vec3(255, 0, 0)) << "bottom edge";
    EXPECT_EQ(pixel(shot, 60, 108), glm::vec3(255, 0, 0)) << "top edge";
    const Ink overRed = inkIn(shot, 20, 150, 110, 210);
    EXPECT_GT(overRed.white, 100) << "the label drawn after the red picture shows on it";
    const Ink underBlue = inkIn(shot, 175, 145, 315, 215);
    EXPECT_EQ(underBlue.white, 0) << "the blue picture drawn after the label covers it";
}

TEST_F(WidgetTest, ColourTagsDrawTheirSpanInTheirColour) {
    Text* label = textAt(20, 150, 600, 60, "HHHH <color=#FF0000>HHHH</color> HHHH", 40);
    (void)label;
    const sdl::Capture shot = frame();
    sdl::FontLibrary& fonts = sdl::FontLibrary::get();
    // Measured at the size drawn. The tags take no room, so the red run starts after four H and a
    // space and ends four H later.
    const float h = fonts.advance('H', 40, false);
    const float space = fonts.advance(' ', 40, false);
    const int redStart = static_cast<int>(20 + 4 * h + space);
    const int redEnd = static_cast<int>(20 + 8 * h + space);
    const Ink before = inkIn(shot, 20, 150, redStart - 2, 210);
    const Ink tagged = inkIn(shot, redStart + 2, 150, redEnd - 2, 210);
    const Ink after = inkIn(shot, redEnd + static_cast<int>(space) + 2, 150, 620, 210);
    EXPECT_GT(tagged.lit, 200);
    EXPECT_GT(tagged.red, tagged.lit * 9 / 10) << "the tagged span is red";
    EXPECT_EQ(tagged.white, 0);
    EXPECT_GT(before.white, before.lit * 9 / 10) << "text before the tag keeps the label's colour";
    EXPECT_EQ(before.red, 0);
    EXPECT_GT(after.white, after.lit * 9 / 10) << "and after the closing tag";
}

// Each character of every language draws as its own shape, not as the missing-glyph box.
TEST_F(WidgetTest, ChineseJapaneseAndRussianLabelsDrawRealGlyphs) {
    // The last sample, U+0378, has no character assigned, so what it draws serves as the
    // missing-glyph box the others are compared with.
    const std::vector<std::string> samples = {"\xE4\xBD\xA0", "\xE5\xA5\xBD", "\xE4\xB8\x96",  // 你好世
                                              "\xE3\x81\x93", "\xE3\x82\xAB", "\xE8\xAA\x9E",  // こカ語
                                              "\xD0\x96", "\xD0\xAF", "\xD0\x94",              // ЖЯД
                                              "\xCD\xB8"};                                      // unassigned
    for (size_t i = 0; i < samples.size(); ++i) {
        // Equal boxes at whole-pixel steps keep a shape at the same place within its mask;
        // otherwise the same glyph could give two different masks. The ten columns end at x = 610,
        // inside the window.
        textAt(10 + static_cast<float>(i) * 60, 150, 60, 60, samples[i], 40);
    }
    const sdl::Capture shot = frame();
    std::vector<std::vector<bool>> masks;
    for (size_t i = 0; i < samples.size(); ++i) masks.push_back(inkMask(shot, 10 + static_cast<int>(i) * 60, 150, 60, 60));
    const std::vector<bool>& missingBox = masks.back();
    // Stops before the reference mask. Comparing each with the earlier ones also catches two
    // characters that draw the same wrong shape.
    for (size_t i = 0; i + 1 < masks.size(); ++i) {
        const int inked = static_cast<int>(std::count(masks[i].begin(), masks[i].end(), true));
        EXPECT_GT(inked, 40) << "character " << i << " drew nothing";
        EXPECT_NE(masks[i], missingBox) << "character " << i << " drew the missing-glyph box";
        for (size_t j = 0; j < i; ++j) EXPECT_NE(masks[i], masks[j]) << "characters " << i << " and " << j;
    }
    ASSERT_TRUE(window->screenshot(outputPath("cryptwake-languages.png")));
}

TEST_F(WidgetTest, TextIsRasterisedAtTheSizeItIsDrawn) {
    canvas->getComponent<Canvas>()->referenceResolution = {1280, 720};  // half scale on this window
    Text* t = textAt(20, 100, 600, 100, "H", 80);
    (void)t;
    const sdl::Capture shot = frame();
    // An 80-unit "H" at half scale is 40 pixels: its stem is solid, not a blurred enlargement.
    int rows = 0;
    // The label's box is in layout units and so halved on the screen too; scanning the whole
    // window avoids working out where it lies. A row counts once, however many full-bright pixels
    // it has.
    for (int y = 0; y < shot.height; ++y) {
        bool solid = false;
        for (int x = 0; x < shot.width; ++x) solid = solid || pixel(shot, x, y).r == 255;
        rows += solid;
    }
    // The glyph rasterised directly at 40 pixels gives the expected number of rows; the tolerance
    // of two leaves room for smoothed top and bottom edges.
    const sdl::GlyphBitmap h = sdl::FontLibrary::get().rasterize('H', 40, false);
    EXPECT_NEAR(rows, h.height, 2);
}

// The renderer lists the labels whose text spills out of their box: too wide for one word that
// cannot wrap, too many wrapped lines for the height. A fitting label, wrapped or not, is not listed.
TEST_F(WidgetTest, LabelsWhoseTextSpillsTheirBoxAreListed) {
    textAt(10, 300, 300, 40, "Fits on one line", 20)->gameObject().name = "fits";
    textAt(10, 200, 300, 90, "Wraps onto two lines because it is long enough", 20)->gameObject().name = "wraps";
    textAt(10, 150, 60, 40, "Unbreakable", 20)->gameObject().name = "wide";
    textAt(10, 20, 300, 40, "Three lines of words do not fit in a box one line high", 20)->gameObject().name = "tall";
    // The list is filled by drawing, so a frame has to run before it is read.
    frame();
    std::vector<std::string> listed;
    // Takes the part of the widget's path after the last slash. Without a slash, npos + 1 wraps to
    // 0 and the whole string is kept.
    for (const TextOverflow& o : UI::textOverflows()) listed.push_back(o.widget.substr(o.widget.rfind('/') + 1));
    EXPECT_EQ(listed, (std::vector<std::string>{"wide", "tall"}));
    for (const TextOverflow& o : UI::textOverflows()) {
        EXPECT_TRUE(o.drawn.width > o.box.width || o.drawn.height > o.box.height) << o.widget;
    }
}

TEST_F(WidgetTest, SliderFillFollowsTheValue) {
    Image* back = imageAt(20, 20, 400, 40, {0.2f, 0.2f, 0.2f, 1});
    Slider* slider = back->gameObject().addComponent<Slider>();
    auto fillObject = std::make_unique<GameObject>("fill");
    RectTransform* rt = fillObject->addComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->pivot = {0, 0.5f};
    rt->sizeDelta = {0, 0};
    fillObject->addComponent<Image>()->color = {0, 1, 0, 1};
    slider->fill.reset(back->gameObject().adoptChild(std::move(fillObject)));
    slider->maxValue = 200;
    // 50 of 200 is a quarter of the 400 pixels: the fill runs from x = 20 to 120, between the
    // samples at 110 and 130. At 150 it reaches 320.
    slider->value = 50;

    sdl::Capture shot = frame();
    EXPECT_EQ(pixel(shot, 110, 40), glm::vec3(0, 255, 0)) << "a quarter filled";
    EXPECT_EQ(pixel(shot, 130, 40), glm::vec3(51, 51, 51));
    slider->value = 150;
    shot = frame();
    EXPECT_EQ(pixel(shot, 310, 40), glm::vec3(0, 255, 0)) << "three quarters";
    EXPECT_EQ(pixel(shot, 330, 40), glm::vec3(51, 51, 51));
}

TEST_F(WidgetTest, AScrollingListCutsItsCellsAtItsEdgesAndLeavesOutTheHiddenOnes) {
    // A 220x100 list at (100, 100): two 100x100 cells a row, 10 apart, no padding; the first row
    // scrolled 50 up, so its upper half lies above the list and the third row below it.
    GameObject* list = addWidget(canvas, "list", {0, 0}, {210, 150}, {220, 100});
    ScrollList* scroller = list->addComponent<ScrollList>();
    scroller->cellSize = {100, 100};
    scroller->spacing = {10, 10};
    scroller->padding = 0;
    for (int i = 0; i < 6; ++i) {
        Image* cell = addImage(list, {0, 0}, {0, 0}, {100, 100}, {1, 0, 0, 1});
        cell->cornerRadius = 8;
        addImage(&cell->gameObject(), {0.5f, 1}, {0, -5}, {60, 10}, {1, 1, 1, 1});  // a bar at its top
    }
    scroller->setScroll(50);  // rows at 150..250 (half above the list's top), 40..140 and -70..30
    const sdl::Capture shot = frame();
    EXPECT_EQ(pixel(shot, 150, 175), glm::vec3(255, 0, 0)) << "the lower half of the first row shows";
    EXPECT_EQ(inkIn(shot, 100, 201, 320, 260).lit, 0) << "nothing of the first row or its bars above the list";
    // The bar is the top 10 pixels of its cell, here y 130 to 140 and x 120 to 180; the next
    // sample, at 120, hits the red cell below it.
    EXPECT_EQ(pixel(shot, 150, 130), glm::vec3(255, 255, 255)) << "the second row's bar shows";
    EXPECT_EQ(pixel(shot, 150, 120), glm::vec3(255, 0, 0));
    EXPECT_EQ(pixel(shot, 150, 90), glm::vec3(0, 0, 0)) << "the second row is cut at the list's bottom";
    const std::vector<DrawItem> drawn = UI::drawItems();
    // Looks at the direct parent, so the bars, which are children of the cells, are not counted:
    // two rows of two cells leave 4.
    const auto cells = std::count_if(drawn.begin(), drawn.end(), [list](const DrawItem& d) {
        return d.object->parent() == list;
    });
    EXPECT_EQ(cells, 4) << "the third row is out of sight and left out";
}

namespace {

/// A picture file under `dir`/image/test/, `rgba` row by row from the top.
void writePicture(const std::string& dir, const std::string& name, int width, int height,
                  std::vector<std::uint8_t> rgba) {
    std::filesystem::create_directories(dir + "/image/test");
    sdl::Capture picture;
    picture.width = width;
    picture.height = height;
    picture.rgba = std::move(rgba);
    ASSERT_TRUE(sdl::writePng(dir + "/image/test/" + name + ".png", picture, nullptr));
}

/// The widgets of one kind of batch, at fractional places so that edges are smoothed.
struct BatchCase {
    // Becomes the end of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    void (*build)(GameObject* canvas);
};

void addPicture(GameObject* canvas, glm::vec2 centre, glm::vec2 size, const std::string& sprite, glm::vec4 color) {
    addImage(canvas, {0, 0}, centre, size, color)->sprite = sprite;
}

// The names under image/test/ have to match the pictures the test writes, quad and fade; any other
// would draw as a plain colour and no longer exercise pictures. Many of the colours are
// translucent, so blending and drawing order show in the result too.
const BatchCase kBatchCases[] = {
    {"TextOnly",
     [](GameObject* canvas) {
         addText(canvas, {0, 0}, {200.5f, 300.25f}, {380, 50}, "Hello <color=#FF4000>world</color> 12", 32.5f);
         addText(canvas, {0, 0}, {320, 120.5f}, {600, 80}, "\xD0\x96\xE4\xBD\xA0 Wg", 57, {0.2f, 0.8f, 1, 0.6f});
     }},
    {"PicturesOnly",
     [](GameObject* canvas) {
         addPicture(canvas, {100.3f, 100.6f}, {120.5f, 90.2f}, "image/test/quad", {1, 1, 1, 1});
         addPicture(canvas, {160.7f, 140.2f}, {100, 100}, "image/test/fade", {0.9f, 0.5f, 0.2f, 0.7f});
         addImage(canvas, {0, 0}, {400.5f, 200.5f}, {150.3f, 60.7f}, {0.1f, 0.9f, 0.3f, 1});
         addImage(canvas, {0, 0}, {430.25f, 220}, {90, 90}, {1, 0.2f, 0.6f, 0.45f});
     }},
    {"RoundedBoxesOnly",
     [](GameObject* canvas) {
         addImage(canvas, {0, 0}, {150.5f, 180.3f}, {200.4f, 120.7f}, {0.3f, 0.3f, 0.9f, 0.85f})->cornerRadius = 17.5f;
         addImage(canvas, {0, 0}, {420.2f, 160.6f}, {96, 96}, {1, 1, 1, 0.42f})->cornerRadius = 48;
         addImage(canvas, {0, 0}, {460, 200}, {185.5f, 20}, {0.9f, 0.1f, 0.1f, 0.9f})->cornerRadius = 10;
     }},
    {"Mixed",
     [](GameObject* canvas) {
         // Lays box, picture and text over one another in turn, so the kinds of quad alternate in
         // drawing order.
         addImage(canvas, {0, 0}, {320.5f, 180.5f}, {500.2f, 260.6f}, {0.05f, 0.05f, 0.1f, 0.8f})->cornerRadius = 14;
         addPicture(canvas, {150.4f, 200.1f}, {80, 80}, "image/test/quad", {1, 1, 1, 1});
         addText(canvas, {0, 0}, {380.5f, 200.5f}, {300, 60}, "Bag 42/84", 30);
         addPicture(canvas, {420.6f, 140.3f}, {64.5f, 64.5f}, "image/test/fade", {1, 1, 1, 0.9f});
         addText(canvas, {0, 0}, {300, 100.75f}, {300, 40}, "<color=#FFD700>Gold</color> 1,250", 24);
     }},
    {"Radial",
     [](GameObject* canvas) {
         for (float fill : {0.3f, 0.85f}) {
             Image* ring = addImage(canvas, {0, 0}, {150 + fill * 300, 180.5f}, {96.5f, 96.5f}, {1, 0.8f, 0.2f, 0.6f});
             ring->sprite = "image/test/fade";
             ring->fillMethod = FillMethod::Radial;
             ring->fillAmount = fill;
         }
         addImage(canvas, {0, 0}, {320.3f, 300.6f}, {200, 40}, {0.2f, 0.2f, 0.2f, 0.8f})->cornerRadius = 12;
         addText(canvas, {0, 0}, {320.5f, 300.5f}, {200, 40}, "Ready in 3", 22);
     }},
};

// WidgetTest is a fixture already, so the parameter interface alone is added; TestWithParam would
// bring in ::testing::Test a second time.
class BatchProgramTest : public WidgetTest, public ::testing::WithParamInterface<BatchCase> {};

} // namespace

// Each batch is drawn by the lightest program for what it holds, and glyphs unfiltered. Drawn
// again by the program for every kind of quad, glyphs filtered smoothly, no pixel differs by more
// than a colour step (a software rasteriser's span path works in 8-bit steps).
TEST_P(BatchProgramTest, DrawsWhatTheProgramForEverythingDraws) {
    testing_support::TempDir assets;
    writePicture(assets.path(), "quad", 2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
    std::vector<std::uint8_t> fade;  // 8x8: colours across, opaque at the top to clear at the bottom
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Across, red climbs from 0 to 252 and blue falls from 255 to 45; downwards, alpha
            // falls from 255 to 3. The values stay within a byte, so the casts lose nothing.
            fade.insert(fade.end(), {static_cast<std::uint8_t>(x * 36), 200, static_cast<std::uint8_t>(255 - x * 30),
                                     static_cast<std::uint8_t>(255 - y * 36)});
        }
    }
    writePicture(assets.path(), "fade", 8, 8, fade);
    Resources::setAssetsDir(assets.path());
    GetParam().build(canvas);

    const sdl::Capture picked = frame();
    // No second frame() is run, so both drawings show the widgets in the same state. This
    // renderer's GL objects belong to the window's context, which has to be current from init to
    // release.
    sdl::UIRenderer general;
    std::string error;
    ASSERT_TRUE(general.init(sdl::contextIsEs(), &error)) << error;
    general.drawAsReference(true);
    // The reference goes to the window's own framebuffer. Without the clear, translucent widgets
    // would blend over the first drawing and come out different.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    general.begin(picked.width, picked.height);
    general.drawWidgets();
    general.end();
    const sdl::Capture reference = sdl::captureFramebuffer(picked.width, picked.height);
    general.release();

    ASSERT_EQ(picked.rgba.size(), reference.rgba.size());
    int lit = 0;
    int astray = 0;
    int worst = 0;
    // Runs over single channels. Alpha, where i % 4 is 3, is compared but kept out of `lit`, since
    // an opaque empty background would count there. 200 against 201 passes; 200 against 202 is
    // astray.
    for (size_t i = 0; i < picked.rgba.size(); ++i) {
        const int step = std::abs(static_cast<int>(picked.rgba[i]) - static_cast<int>(reference.rgba[i]));
        worst = std::max(worst, step);
        astray += step > 1;
        lit += i % 4 != 3 && reference.rgba[i] > 40;
    }
    // Keeps two equally empty captures from passing as a match.
    EXPECT_GT(lit, 1000) << "the scene drew something";
    EXPECT_EQ(astray, 0) << "channels more than a colour step off; the worst by " << worst;
}

INSTANTIATE_TEST_SUITE_P(EachKindOfBatch, BatchProgramTest, ::testing::ValuesIn(kBatchCases),
                         [](const ::testing::TestParamInfo<BatchCase>& info) { return std::string(info.param.name); });
