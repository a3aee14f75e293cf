/*
 * Turns a run into lines of text and back again. `ReplayWriter::open` puts down the header,
 * `write` adds an "s" line per frame with the fields that differ from the frame before, and
 * `close` ends the file with the step count; `ReplayReader::open` and `next` take the lines in
 * that same order. Both sides keep the last frame and controls and start from the same defaults,
 * so a field missing from a step line means "as before". The text helpers come in pairs, one that
 * writes and one that parses, and a change to one half has to be matched in the other.
 */
#include "autoplay/ReplayFile.h"

#include <bit>
#include <cinttypes>
#include <cstdio>
#include <sstream>

namespace {

// The reader compares the whole first line with this text, so a change to what the lines mean
// needs a new text here to keep older files from being read wrongly.
constexpr const char* kMagic = "cryptwake-replay 2";
// Files of the first format recorded the fixed keys only: their runs cannot be played exactly.
constexpr const char* kOldMagic = "cryptwake-replay 1";

// No padding and no prefix: 10 becomes "a" and 0 becomes "0". The longest result is 8 digits and
// the closing zero, which fits the buffer.
std::string hex32(std::uint32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "%" PRIx32, v);
    return b;
}
std::string hex64(std::uint64_t v) {
    char b[24];
    std::snprintf(b, sizeof b, "%" PRIx64, v);
    return b;
}
// Going through the bits avoids decimal rounding: 1.0f is written "3f800000", 0.5f "3f000000", and
// `parseFloatBits` gives back the identical value.
std::string floatBits(float f) { return hex32(std::bit_cast<std::uint32_t>(f)); }

// The digit test comes before `stoull`, which by itself would accept a sign, leading spaces or
// "0x" and stop quietly at a stray letter. With 1 to 16 hex digits the value fits 64 bits, so the
// call cannot throw. Capitals are refused, as `hex64` writes small letters.
bool parseHex64(const std::string& t, std::uint64_t& out) {
    if (t.empty() || t.size() > 16 || t.find_first_not_of("0123456789abcdef") != std::string::npos) return false;
    out = std::stoull(t, nullptr, 16);
    return true;
}
// At most 8 digits, so the narrowing cast below loses nothing.
bool parseHex32(const std::string& t, std::uint32_t& out) {
    std::uint64_t v = 0;
    if (t.size() > 8 || !parseHex64(t, v)) return false;
    out = static_cast<std::uint32_t>(v);
    return true;
}
bool parseFloatBits(const std::string& t, float& out) {
    std::uint32_t v = 0;
    if (!parseHex32(t, v)) return false;
    out = std::bit_cast<float>(v);
    return true;
}

// Bit i stands for element i: elements 0 and 2 set give 1 + 4 = 5. N must not exceed 32, since a
// larger shift of a 32-bit value is undefined.
template <size_t N>
std::uint32_t mask(const std::array<bool, N>& bits) {
    std::uint32_t m = 0;
    for (size_t i = 0; i < N; ++i)
        if (bits[i]) m |= 1u << i;
    return m;
}
// The reverse of `mask`. A bit beyond the array is refused before `bits` is touched: with N = 3,
// the value 8 leaves 8 >> 3 = 1 and fails. The test on N skips that shift at N = 32, where it
// would be undefined.
template <size_t N>
bool unmask(std::uint32_t m, std::array<bool, N>& bits) {
    if (N < 32 && (m >> N) != 0) return false;  // a key this build does not know
    for (size_t i = 0; i < N; ++i) bits[i] = (m >> i) & 1u;
    return true;
}

// Empty parts count, so a caller can check the number of fields: "a,,b" gives three parts and an
// empty text gives none.
std::vector<std::string> split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, by)) parts.push_back(part);
    // `getline` reports no last part when the text ends in the separator; without this "1,2,"
    // would pass as two fields instead of three.
    if (!text.empty() && text.back() == by) parts.emplace_back();
    return parts;
}

// The count comes first, then one group per touch. A single touch of finger 3 in phase 0 at (1, 2)
// with no movement reads "1;3:0:3f800000:40000000:0:0", and no touches read "0", which still tells
// the reader to clear the list.
std::string touchesText(const std::vector<platform::Touch>& touches) {
    std::string t = std::to_string(touches.size());
    for (const platform::Touch& f : touches) {
        t += ";" + std::to_string(f.fingerId) + ":" + std::to_string(static_cast<int>(f.phase)) + ":" + floatBits(f.position.x) +
             ":" + floatBits(f.position.y) + ":" + floatBits(f.deltaPosition.x) + ":" + floatBits(f.deltaPosition.y);
    }
    return t;
}

bool parseTouches(const std::string& text, std::vector<platform::Touch>& out) {
    const std::vector<std::string> parts = split(text, ';');
    if (parts.empty() || parts[0].empty() || parts[0].find_first_not_of("0123456789") != std::string::npos) return false;
    const size_t count = std::stoul(parts[0]);
    // The leading count has to agree with the groups that follow, so a line that lost a touch is
    // refused instead of played with fewer fingers.
    if (count > 20 || parts.size() != count + 1) return false;
    out.clear();
    for (size_t i = 1; i < parts.size(); ++i) {
        const std::vector<std::string> f = split(parts[i], ':');
        if (f.size() != 6 || f[0].empty() || f[0].find_first_not_of("-0123456789") != std::string::npos) return false;
        // The phase is checked as one digit from 0 to 4 before it is cast to the enum further
        // down.
        if (f[1].size() != 1 || f[1][0] < '0' || f[1][0] > '4') return false;
        platform::Touch t;
        // The character test above lets through texts such as "-" or a number too long for an int,
        // and `stoi` throws on both.
        try {
            t.fingerId = std::stoi(f[0]);
        } catch (const std::exception&) {
            return false;
        }
        t.phase = static_cast<platform::TouchPhase>(f[1][0] - '0');
        if (!parseFloatBits(f[2], t.position.x) || !parseFloatBits(f[3], t.position.y) ||
            !parseFloatBits(f[4], t.deltaPosition.x) || !parseFloatBits(f[5], t.deltaPosition.y))
            return false;
        out.push_back(t);
    }
    return true;
}

bool sameTouches(const std::vector<platform::Touch>& a, const std::vector<platform::Touch>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].fingerId != b[i].fingerId || a[i].phase != b[i].phase || a[i].position != b[i].position ||
            a[i].deltaPosition != b[i].deltaPosition)
            return false;
    }
    return true;
}

// Held, down and up masks in decimal: button 0 pressed in this frame gives "1,1,0", and the frame
// after, if it stays held, "1,0,0".
std::string buttonsText(const platform::InputFrame& f) {
    return std::to_string(mask(f.buttons)) + "," + std::to_string(mask(f.buttonsDown)) + "," + std::to_string(mask(f.buttonsUp));
}

/// The keys down by scancode, "26,4", or "-" for none.
std::string scancodesText(const std::array<bool, platform::kScancodes>& held) {
    std::string t;
    for (int i = 0; i < platform::kScancodes; ++i)
        if (held[static_cast<size_t>(i)]) t += (t.empty() ? "" : ",") + std::to_string(i);
    return t.empty() ? "-" : t;
}

// Takes a whole number from `low` to `high`. The limit of six digits keeps `stoi` from
// overflowing. `out` is already written when the range test fails, so callers must go by the
// result.
bool wholeNumber(const std::string& t, int low, int high, int& out) {
    const bool negative = !t.empty() && t[0] == '-';
    const std::string digits = negative ? t.substr(1) : t;
    if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::stoi(digits) * (negative ? -1 : 1);
    return out >= low && out <= high;
}

// Clears the array first, so the list replaces the earlier set instead of adding to it: "26,4"
// leaves 26 and 4 set and nothing else.
bool parseScancodes(const std::string& text, std::array<bool, platform::kScancodes>& out) {
    out.fill(false);
    if (text == "-") return true;
    for (const std::string& part : split(text, ',')) {
        int code = 0;
        if (!wholeNumber(part, 0, platform::kScancodes - 1, code)) return false;
        out[static_cast<size_t>(code)] = true;
    }
    return true;
}

// The text also serves `write` for comparing two arrays, which makes the comparison one of exact
// bits.
std::string floatsText(const float* values, size_t count) {
    std::string t;
    for (size_t i = 0; i < count; ++i) t += (i > 0 ? "," : "") + floatBits(values[i]);
    return t;
}

// Fails unless there are exactly `count` values. Values before a bad one are already stored by
// then, so `out` should be something the caller can throw away on failure.
bool parseFloats(const std::string& text, float* out, size_t count) {
    const std::vector<std::string> parts = split(text, ',');
    if (parts.size() != count) return false;
    for (size_t i = 0; i < count; ++i)
        if (!parseFloatBits(parts[i], out[i])) return false;
    return true;
}

// The order held, down, up is the one `parseEdges` expects; the gamepad buttons and the triggers
// share this form.
template <size_t N>
std::string edgesText(const std::array<bool, N>& held, const std::array<bool, N>& down, const std::array<bool, N>& up) {
    return hex32(mask(held)) + "," + hex32(mask(down)) + "," + hex32(mask(up));
}

template <size_t N>
bool parseEdges(const std::string& text, std::array<bool, N>& held, std::array<bool, N>& down, std::array<bool, N>& up) {
    const std::vector<std::string> parts = split(text, ',');
    std::uint32_t m[3] = {0, 0, 0};
    if (parts.size() != 3) return false;
    // The three masks are parsed before the arrays are touched, so a text that is not hex leaves
    // them as they were.
    for (size_t i = 0; i < 3; ++i)
        if (!parseHex32(parts[i], m[i])) return false;
    return unmask(m[0], held) && unmask(m[1], down) && unmask(m[2], up);
}

std::string bindingsText(const ReplayControls& c) {
    std::string t;
    for (size_t i = 0; i < c.bindings.size(); ++i) t += (i > 0 ? "," : "") + std::to_string(c.bindings[i]);
    return t;
}

// The position in the list is the action, so the number of entries must match this build's
// actions. The lower bound lets -1 through beside the scancodes.
bool parseBindings(const std::string& text, ReplayControls& c) {
    const std::vector<std::string> parts = split(text, ',');
    if (parts.size() != c.bindings.size()) return false;
    for (size_t i = 0; i < parts.size(); ++i)
        if (!wholeNumber(parts[i], -1, platform::kScancodes - 1, c.bindings[i])) return false;
    return true;
}

bool parseSize(const std::string& text, int& width, int& height) {
    const std::vector<std::string> wh = split(text, ',');
    return wh.size() == 2 && wholeNumber(wh[0], 1, 16384, width) && wholeNumber(wh[1], 1, 16384, height);
}

/// The controls a replay starts from before its first step says otherwise.
ReplayControls startingControls(const ReplayStart& start) {
    // Pointer capture and device keep their defaults, false and 0. Writer and reader both begin
    // here, and the size comes from the header, so the reader can call this once the header has
    // been read.
    ReplayControls c;
    for (size_t a = 0; a < c.bindings.size(); ++a) c.bindings[a] = platform::Input::defaultBinding(static_cast<platform::Action>(a));
    c.width = start.width;
    c.height = start.height;
    return c;
}

} // namespace

// Works byte by byte: "a b%" becomes "a%20b%25". Bytes above 0x7f pass unchanged, so UTF-8 text
// survives. The unsigned type matters, as a negative char would count as below the space and be
// escaped.
std::string replayEscape(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c == '%' || c <= ' ' || c == 0x7f) {
            char b[4];
            std::snprintf(b, sizeof b, "%%%02X", c);
            out += b;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool replayUnescape(const std::string& token, std::string& out) {
    out.clear();
    for (size_t i = 0; i < token.size(); ++i) {
        if (token[i] != '%') {
            out += token[i];
            continue;
        }
        // Both digits must be there: a token that ends in "%4" is refused.
        if (i + 2 >= token.size()) return false;
        const std::string two = token.substr(i + 1, 2);
        if (two.find_first_not_of("0123456789ABCDEFabcdef") != std::string::npos) return false;
        out += static_cast<char>(std::stoi(two, nullptr, 16));
        // Skips the two digits; the loop itself steps over the '%'.
        i += 2;
    }
    return true;
}

// ---- writing ----

bool ReplayWriter::open(const std::string& path, const ReplayStart& start, std::string& error) {
    path_ = path;
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) {
        error = "cannot write the replay " + path;
        return false;
    }
    out_ << kMagic << "\n";
    out_ << "build " << replayEscape(start.build) << "\n";
    out_ << "version " << replayEscape(start.version) << "\n";
    out_ << "seed " << start.seed << "\n";
    out_ << "edition " << start.edition << "\n";
    out_ << "lang " << replayEscape(start.lang) << "\n";
    out_ << "screen " << start.width << " " << start.height << "\n";
    out_ << "epoch " << hex64(std::bit_cast<std::uint64_t>(start.epoch)) << "\n";
    out_ << "exec " << replayEscape(start.exec) << "\n";
    out_ << "prefs " << replayEscape(start.prefs) << "\n";
    out_ << "settings " << replayEscape(start.settings) << "\n";
    out_ << "steps\n";
    // The first step is compared with a default frame, and the reader starts from one too.
    // Changing a default in `InputFrame` would therefore change how existing replays read.
    last_ = platform::InputFrame{};
    lastControls_ = startingControls(start);
    return static_cast<bool>(out_);
}

// Writes what changed, including a change back to nothing. A key with mask 4 pressed and held
// gives "k=4 kd=4" in its first frame, "kd=0" in the second and no key field in the third; letting
// go gives "k=0 ku=4" and then "ku=0".
void ReplayWriter::write(const ReplayStep& step) {
    const platform::InputFrame& f = step.input;
    std::string line = "s " + floatBits(step.dt);
    if (mask(f.keys) != mask(last_.keys)) line += " k=" + hex32(mask(f.keys));
    if (mask(f.keysDown) != mask(last_.keysDown)) line += " kd=" + hex32(mask(f.keysDown));
    if (mask(f.keysUp) != mask(last_.keysUp)) line += " ku=" + hex32(mask(f.keysUp));
    if (f.mouse != last_.mouse) line += " m=" + floatBits(f.mouse.x) + "," + floatBits(f.mouse.y);
    if (buttonsText(f) != buttonsText(last_)) line += " b=" + buttonsText(f);
    // Compared by bits, so a change between 0 and -0 is written as well.
    if (std::bit_cast<std::uint32_t>(f.wheel) != std::bit_cast<std::uint32_t>(last_.wheel)) line += " w=" + floatBits(f.wheel);
    if (f.mousePresent != last_.mousePresent) line += std::string(" p=") + (f.mousePresent ? "1" : "0");
    if (!sameTouches(f.touches, last_.touches)) line += " t=" + touchesText(f.touches);
    if (f.text != last_.text) line += " x=" + replayEscape(f.text);
    // Every key by scancode (a key bound in the settings is none of the fixed ones), the mouse's
    // movement and the game controller.
    if (f.scancodes != last_.scancodes) line += " sc=" + scancodesText(f.scancodes);
    if (f.scancodesDown != last_.scancodesDown) line += " sd=" + scancodesText(f.scancodesDown);
    if (f.scancodesUp != last_.scancodesUp) line += " su=" + scancodesText(f.scancodesUp);
    if (f.mouseDelta != last_.mouseDelta) line += " md=" + floatBits(f.mouseDelta.x) + "," + floatBits(f.mouseDelta.y);
    if (f.padConnected != last_.padConnected) line += std::string(" pc=") + (f.padConnected ? "1" : "0");
    if (floatsText(f.padAxes.data(), f.padAxes.size()) != floatsText(last_.padAxes.data(), last_.padAxes.size()))
        line += " pa=" + floatsText(f.padAxes.data(), f.padAxes.size());
    const std::string pad = edgesText(f.padButtons, f.padButtonsDown, f.padButtonsUp);
    if (pad != edgesText(last_.padButtons, last_.padButtonsDown, last_.padButtonsUp)) line += " pb=" + pad;
    const std::string triggers = edgesText(f.triggers, f.triggersDown, f.triggersUp);
    if (triggers != edgesText(last_.triggers, last_.triggersDown, last_.triggersUp)) line += " tg=" + triggers;
    const ReplayControls& c = step.controls;
    // The first step writes its controls in full even where they equal the starting ones, so its
    // line does not lean on this build's default bindings.
    const bool first = steps_ == 0;
    if (first || c.bindings != lastControls_.bindings) line += " bd=" + bindingsText(c);
    if (first || c.captured != lastControls_.captured) line += std::string(" cp=") + (c.captured ? "1" : "0");
    if (first || c.device != lastControls_.device) line += " dv=" + std::to_string(c.device);
    if (first || c.width != lastControls_.width || c.height != lastControls_.height)
        line += " sz=" + std::to_string(c.width) + "," + std::to_string(c.height);
    // Console lines belong to one step and are not compared with the step before; each gets its
    // own field, in the order typed.
    for (const std::string& command : step.console) line += " c=" + replayEscape(command);
    out_ << line << "\n";
    if (step.hash) {
        out_ << "h " << hex64(*step.hash) << "\n";
        // On disk each second: a run that crashes leaves a replay that reaches the crash's second.
        out_.flush();
    }
    // These become the base for the next line. The reader moves its own copies on in the same way,
    // and if the two got out of step, later lines would be read against the wrong frame.
    last_ = f;
    lastControls_ = c;
    ++steps_;
}

// Does nothing and succeeds when no file is open. A stream that has failed stays failed, so a
// write that went wrong many steps ago still shows here; the flush brings out errors in what was
// still buffered, before the result is taken.
bool ReplayWriter::close(std::string& error) {
    if (!out_.is_open()) return true;
    out_ << "end " << steps_ << "\n";
    out_.flush();
    const bool ok = static_cast<bool>(out_);
    out_.close();
    if (!ok) error = "the replay " + path_ + " could not be written in full (disk full?)";
    return ok;
}

// ---- reading ----

bool ReplayReader::fail(std::string& error, const std::string& what) const {
    // `steps_` counts finished steps, so the one being read is the next number. Returning false
    // lets callers report and leave in one statement.
    error = "replay " + path_ + " line " + std::to_string(line_) + " (step " + std::to_string(steps_ + 1) + "): " + what;
    return false;
}

bool ReplayReader::open(const std::string& path, ReplayStart& start, std::string& error) {
    path_ = path;
    in_.open(path, std::ios::binary);
    if (!in_) {
        error = "cannot read the replay " + path;
        return false;
    }
    std::string line;
    // An empty file leaves `line` empty, passes this test and is refused by the next one.
    if (std::getline(in_, line) && line == kOldMagic) {
        error = "replay " + path + ": recorded by an older build of the game, whose replays hold only the fixed keys (format 1; "
                "this build plays format 2): record the run again";
        return false;
    }
    if (line != kMagic) {
        error = "replay " + path + ": not a replay of this game (the first line is not '" + kMagic + "')";
        return false;
    }
    line_ = 1;
    bool haveSeed = false;
    while (std::getline(in_, line)) {
        ++line_;
        if (line == "steps") {
            // The seed is the one header line that must be there; for others that are missing,
            // `start` keeps what the caller passed in.
            if (!haveSeed) return fail(error, "the header has no seed");
            lastControls_ = startingControls(start);
            return true;
        }
        const size_t space = line.find(' ');
        const std::string key = line.substr(0, space);
        const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
        std::string text;
        // Values are unescaped before their key is looked at; the numbers are written without
        // escapes and come through unchanged.
        if (!replayUnescape(value, text)) return fail(error, "a broken %XX in the " + key + " line");
        try {
            if (key == "build") start.build = text;
            else if (key == "version") start.version = text;
            else if (key == "seed") {
                // `stoull` would accept "-1" and wrap it to a huge seed, so anything but digits is
                // refused first. A number too large for 64 bits throws and ends in the catch
                // below.
                if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return fail(error, "the seed is not a number");
                start.seed = std::stoull(text);
                haveSeed = true;
            } else if (key == "edition") {
                if (text != "10" && text != "11") return fail(error, "the edition is not 10 or 11");
                start.edition = std::stoi(text);
            } else if (key == "lang") start.lang = text;
            else if (key == "screen") {
                const std::vector<std::string> wh = split(text, ' ');
                if (wh.size() != 2) return fail(error, "the screen line wants WIDTH HEIGHT");
                start.width = std::stoi(wh[0]);
                start.height = std::stoi(wh[1]);
                if (start.width < 64 || start.height < 64 || start.width > 16384 || start.height > 16384)
                    return fail(error, "the screen size is out of range");
            } else if (key == "epoch") {
                std::uint64_t bits = 0;
                if (!parseHex64(text, bits)) return fail(error, "the epoch is not hex");
                start.epoch = std::bit_cast<double>(bits);
            } else if (key == "exec") start.exec = text;
            else if (key == "prefs") start.prefs = text;
            else if (key == "settings") start.settings = text;
            else return fail(error, "unknown header line '" + key + "'");
        } catch (const std::exception&) {
            return fail(error, "the " + key + " line is not a number");
        }
    }
    return fail(error, "the file ends inside its header");
}

// Builds the step from the last frame and controls, then lays the line's fields over them. The
// work is done on copies, so a bad field returns before `last_` and `lastControls_` have moved.
bool ReplayReader::readStep(const std::string& line, ReplayStep& step, std::string& error) {
    const std::vector<std::string> tokens = split(line, ' ');
    if (tokens.size() < 2 || tokens[0] != "s") return fail(error, "expected a step line 's DT ...', found '" + line.substr(0, 40) + "'");
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too.
    if (!parseFloatBits(tokens[1], step.dt) || !(step.dt >= 0 && step.dt < 10)) return fail(error, "the frame time is not a length of 0 to 10 s");
    platform::InputFrame f = last_;
    ReplayControls c = lastControls_;
    // `step` is reused by the caller, and console lines do not carry over from the step before.
    step.console.clear();
    for (size_t i = 2; i < tokens.size(); ++i) {
        const std::string& t = tokens[i];
        // Splits at the first '='. `replayEscape` leaves '=' as it is, so a typed text or console
        // line may hold more of them, and they stay in the value.
        const size_t eq = t.find('=');
        if (eq == std::string::npos) return fail(error, "'" + t + "' is not NAME=VALUE");
        const std::string name = t.substr(0, eq);
        const std::string value = t.substr(eq + 1);
        std::uint32_t m = 0;
        bool ok = true;
        if (name == "k") ok = parseHex32(value, m) && unmask(m, f.keys);
        else if (name == "kd") ok = parseHex32(value, m) && unmask(m, f.keysDown);
        else if (name == "ku") ok = parseHex32(value, m) && unmask(m, f.keysUp);
        else if (name == "m") {
            const std::vector<std::string> xy = split(value, ',');
            ok = xy.size() == 2 && parseFloatBits(xy[0], f.mouse.x) && parseFloatBits(xy[1], f.mouse.y);
        } else if (name == "b") {
            const std::vector<std::string> b = split(value, ',');
            ok = b.size() == 3;
            // One digit per mask, 0 to 7, covers three buttons: 5 means buttons 0 and 2.
            for (size_t j = 0; ok && j < 3; ++j) ok = b[j].size() == 1 && b[j][0] >= '0' && b[j][0] <= '7';
            if (ok) {
                unmask(static_cast<std::uint32_t>(b[0][0] - '0'), f.buttons);
                unmask(static_cast<std::uint32_t>(b[1][0] - '0'), f.buttonsDown);
                unmask(static_cast<std::uint32_t>(b[2][0] - '0'), f.buttonsUp);
            }
        } else if (name == "w") ok = parseFloatBits(value, f.wheel);
        else if (name == "p") {
            ok = value == "0" || value == "1";
            f.mousePresent = value == "1";
        } else if (name == "t") ok = parseTouches(value, f.touches);
        else if (name == "x") ok = replayUnescape(value, f.text);
        else if (name == "sc") ok = parseScancodes(value, f.scancodes);
        else if (name == "sd") ok = parseScancodes(value, f.scancodesDown);
        else if (name == "su") ok = parseScancodes(value, f.scancodesUp);
        else if (name == "md") {
            float xy[2] = {0, 0};
            ok = parseFloats(value, xy, 2);
            if (ok) f.mouseDelta = {xy[0], xy[1]};
        }
        else if (name == "pc") {
            ok = value == "0" || value == "1";
            f.padConnected = value == "1";
        } else if (name == "pa") ok = parseFloats(value, f.padAxes.data(), f.padAxes.size());
        else if (name == "pb") ok = parseEdges(value, f.padButtons, f.padButtonsDown, f.padButtonsUp);
        else if (name == "tg") ok = parseEdges(value, f.triggers, f.triggersDown, f.triggersUp);
        else if (name == "bd") ok = parseBindings(value, c);
        else if (name == "cp") {
            ok = value == "0" || value == "1";
            c.captured = value == "1";
        } else if (name == "dv") ok = wholeNumber(value, 0, 2, c.device);
        else if (name == "sz") ok = parseSize(value, c.width, c.height);
        else if (name == "c") {
            std::string command;
            ok = replayUnescape(value, command);
            step.console.push_back(command);
        } else return fail(error, "unknown field '" + name + "'");
        if (!ok) return fail(error, "the field " + name + " has a bad value '" + value.substr(0, 40) + "'");
    }
    step.input = f;
    step.controls = c;
    last_ = f;
    lastControls_ = c;
    return true;
}

// Returns one step together with its check, if it has one. Since the check line follows the step
// line, the method reads one line too far and keeps that line in `pending_` for the next call.
bool ReplayReader::next(ReplayStep& step, std::string& error) {
    // An empty error with a false result means the regular end, so a message left from an earlier
    // call must go first.
    error.clear();
    if (ended_) return false;
    std::string line;
    // The line kept from the last call comes first and was already counted in `line_`. Empty can
    // stand for "nothing kept" because blank lines are not stored.
    if (!pending_.empty()) {
        line = pending_;
        pending_.clear();
    } else {
        for (;;) {
            if (!std::getline(in_, line)) return fail(error, "the file ends without its end line (cut short?)");
            ++line_;
            if (!line.empty()) break;
        }
    }
    if (line.rfind("end ", 0) == 0) {
        ended_ = true;
        // After "end " comes the number of steps the writer counted; a different number here means
        // that steps were lost or added.
        if (line.substr(4) != std::to_string(steps_)) return fail(error, "the end line counts " + line.substr(4) + " steps, the file holds " + std::to_string(steps_));
        return false;
    }
    if (!readStep(line, step, error)) return false;
    // Without this a step with no check line would keep the hash of an earlier one and be compared
    // against it.
    step.hash.reset();
    // A check line, when there is one, belongs to the step before it.
    std::string after;
    // Looks past blank lines to the first line with text: a check is taken into this step, and
    // anything else waits in `pending_`. If the file stops here the step still counts, and the
    // next call reports the missing end line.
    while (std::getline(in_, after)) {
        ++line_;
        if (after.empty()) continue;
        if (after.rfind("h ", 0) == 0) {
            std::uint64_t h = 0;
            if (!parseHex64(after.substr(2), h)) return fail(error, "the check '" + after.substr(0, 40) + "' is not hex");
            step.hash = h;
        } else {
            pending_ = after;
        }
        break;
    }
    // Counted after the check was read, so that a fault in the check line names this step and not
    // the one after it.
    ++steps_;
    return true;
}
