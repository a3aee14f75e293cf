#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/GameObject.h"
#include "platform/UI.h"

namespace platform {

class Camera;

/// A line of text hung at its object's position in the world and drawn square to the screen, over
/// the scene and under the widgets (a name above a head). Its letters are `height` world units
/// tall, so it shrinks with distance; past `maxDistance` it is not drawn.
class TextBillboard : public Component {
public:
    TextBillboard() = default;
    TextBillboard(const TextBillboard&) = delete;
    TextBillboard& operator=(const TextBillboard&) = delete;
    ~TextBillboard() override;
    const char* typeName() const override { return "TextBillboard"; }
    void read(const FieldReader& f) override;
    void OnEnable() override;
    void OnDisable() override;

    std::string text;              // rich text: "<color=#RRGGBB>" spans keep their colour
    glm::vec4 color{1, 1, 1, 1};   // of the text outside colour tags
    float height = 0.22f;          // world units a line stands tall
    float maxDistance = 30;

    /// The enabled billboards on active objects.
    static const std::vector<TextBillboard*>& live();
};

/// One billboard as a camera sees it.
struct BillboardLabel {
    std::vector<TextSpan> spans;
    glm::vec2 centre{0, 0};  // screen pixels, origin lower-left
    int pixelSize = 0;
    float depth = 0;  // along the camera's forward axis
};

/// Smallest and largest letter sizes drawn, in pixels: a far name is not drawn as a smudge, a
/// near one not as a banner.
constexpr int kBillboardMinPixels = 9;
constexpr int kBillboardMaxPixels = 34;

/// The live billboards as `camera` sees them on a `screenHeight` pixels tall screen, farthest
/// first (so nearer ones are drawn over them). Those behind the camera, beyond their distance,
/// with no text, off the screen or smaller than readable are left out.
std::vector<BillboardLabel> billboardLabels(const Camera& camera, int screenWidth, int screenHeight);

} // namespace platform
