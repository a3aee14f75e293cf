/*
 * Reads lists of named operations from the scene data and runs them when the widget is pressed,
 * released or dragged. Each list is resolved once while reading; afterwards the pointer handlers
 * only choose the list and the fallback argument. One finger owns the widget from its press to its
 * release, and events from others are ignored.
 */
#include "input/UIPointerBinding.h"

#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/Resources.h"

void UIPointerBinding::readList(const platform::FieldReader& f, const std::string& key,
                                std::vector<platform::UIBinding>& out) {
    const nlohmann::json* list = f.raw(key);
    // A missing key leaves the list as it was, so each of the three lists is optional.
    if (list == nullptr) return;
    // The code after each fail call relies on it not returning, since it goes on to use the value
    // just refused.
    if (!list->is_array()) f.fail(key + " should be a list of { \"target\", \"call\", \"argument\" }");
    out.assign(list->size(), platform::UIBinding{});
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& b = (*list)[i];
        if (!b.is_object() || !b.contains("call") || !b.at("call").is_string()) {
            f.fail("every " + key + " entry needs a \"call\"");
        }
        out[i].call = b.at("call").get<std::string>();
        if (b.contains("argument")) {
            const nlohmann::json& a = b.at("argument");
            // Arguments are kept as text: the number 2 becomes "2", and a string is taken without
            // its quotes.
            out[i].argument = a.is_string() ? a.get<std::string>() : a.dump();
        }
        if (b.contains("target")) {
            if (!b.at("target").is_string()) f.fail(key + " target should name an object");
            f.refByName(b.at("target").get<std::string>(), key, out[i].target);
        }
        // Comes last because it needs the entry's call, argument and target to be filled in.
        f.bindOperation(key, out[i], gameObject());
    }
}

void UIPointerBinding::read(const platform::FieldReader& f) {
    readList(f, "onDown", onDown);
    readList(f, "onUp", onUp);
    readList(f, "onDrag", onDragged);
}

// A hidden widget gets no release; the next press must still count.
void UIPointerBinding::OnDisable() { pressed_ = false; }

void UIPointerBinding::run(const std::vector<platform::UIBinding>& list, const std::string& fallbackArgument) {
    for (const platform::UIBinding& b : list) {
        // An argument written in the scene wins over the event's own value.
        const std::string& argument = b.argument.empty() ? fallbackArgument : b.argument;
        // A failed entry is only logged, and the rest of the list still runs.
        if (!b.run(gameObject(), argument)) {
            platform::Log::warn("pointer binding on " + gameObject().name + ": operation '" + b.call + "' has no target any more");
        }
    }
}

void UIPointerBinding::onPointerDown(const platform::PointerEvent& e) {
    if (pressed_) return;
    pressed_ = true;
    pointerId_ = e.pointerId;
    run(onDown, "");
}

void UIPointerBinding::onPointerUp(const platform::PointerEvent& e) {
    if (!pressed_ || e.pointerId != pointerId_) return;
    pressed_ = false;
    run(onUp, "");
}

void UIPointerBinding::onDrag(const platform::PointerEvent& e) {
    if (!pressed_ || e.pointerId != pointerId_) return;
    // Passed as text, so a movement of -3.5 pixels arrives as "-3.500000" unless the entry has its
    // own argument.
    run(onDragged, std::to_string(e.delta.x));
}
