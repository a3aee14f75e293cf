/*
 * Splits typed lines into commands and words, and runs each command through a table searched by
 * name. execute runs a line at once, while queue stores its commands until runQueued takes them,
 * which is also where `wait` is carried out. The table and the queue are single shared instances,
 * created on first use.
 */
#include "core/Console.h"

#include <cmath>
#include <deque>
#include <sstream>

#include "platform/FrontEnd.h"
#include "platform/Log.h"

namespace {

// A function-local static exists from the first call on, so add works even during static
// initialisation.
std::vector<Console::Command>& table() {
    static std::vector<Console::Command> t;
    return t;
}

struct QueueState {
    std::deque<std::string> pending;  // single commands
    int waitFrames = 0;
};

QueueState& queueState() {
    static QueueState q;
    return q;
}

std::vector<std::string> splitWords(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

// Splits on each ";" without regard to quotes, so an argument cannot contain one. Blank pieces are
// dropped: "a;;b" gives two commands.
std::vector<std::string> splitCommands(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream in(line);
    std::string piece;
    while (std::getline(in, piece, ';')) {
        if (!splitWords(piece).empty()) out.push_back(piece);
    }
    return out;
}

void runOne(const std::string& command) {
    const std::vector<std::string> words = splitWords(command);
    if (words.empty()) return;
    for (const Console::Command& c : table()) {
        if (c.name == words[0]) {
            c.run(std::vector<std::string>(words.begin() + 1, words.end()));
            return;
        }
    }
    Console::print("unknown command '" + words[0] + "'; " + Console::usage());
}

} // namespace

void Console::add(const std::string& name, const std::string& usage, const std::string& help, Handler run) {
    for (Command& c : table()) {
        if (c.name == name) {
            // Adding a known name replaces the entry in place, which keeps names unique and the
            // order of the usage list unchanged.
            c = Command{name, usage, help, std::move(run)};
            return;
        }
    }
    table().push_back(Command{name, usage, help, std::move(run)});
}

const std::vector<Console::Command>& Console::commands() { return table(); }

void Console::print(const std::string& line) {
    platform::Log::info(line);
    platform::ConsoleView::get().print(line);
}

std::string Console::usage() {
    std::string u = "commands:";
    for (const Command& c : table()) u += " " + c.usage + ";";
    if (!u.empty() && u.back() == ';') u.pop_back();
    return u;
}

void Console::execute(const std::string& line) {
    for (const std::string& c : splitCommands(line)) runOne(c);
}

void Console::queue(const std::string& line) {
    for (const std::string& c : splitCommands(line)) queueState().pending.push_back(c);
}

bool Console::queueEmpty() { return queueState().pending.empty() && queueState().waitFrames <= 0; }

void Console::runQueued() {
    QueueState& q = queueState();
    // After "wait 3" the next three calls only count down, and the fourth runs the commands that
    // follow.
    if (q.waitFrames > 0) {
        --q.waitFrames;
        return;
    }
    while (!q.pending.empty() && q.waitFrames <= 0) {
        const std::string c = q.pending.front();
        // Removed before it runs, so a command that queues more or calls back into the queue does
        // not meet itself again.
        q.pending.pop_front();
        const std::vector<std::string> words = splitWords(c);
        if (words.size() == 2 && words[0] == "wait") {
            const std::optional<int> frames = wholeNumber(words[1]);
            if (frames) {
                // Zero or a negative count becomes 0, and the loop goes on in the same call.
                q.waitFrames = std::max(0, *frames);
            } else {
                print("wait takes a number of frames, not '" + words[1] + "'");
            }
            continue;
        }
        runOne(c);
    }
}

std::optional<int> Console::wholeNumber(const std::string& text) {
    try {
        size_t used = 0;
        const int n = std::stoi(text, &used);
        // stoi stops at the first character that doesn't fit, so "12x" uses 2 of 3 characters and
        // is refused. Empty or overflowing text throws and ends as none too.
        if (used != text.size()) return std::nullopt;
        return n;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<float> Console::finiteNumber(const std::string& text) {
    try {
        size_t used = 0;
        const float f = std::stof(text, &used);
        // stof also accepts "inf" and "nan", hence the finite test; "1e3" passes as 1000.
        if (used != text.size() || !std::isfinite(f)) return std::nullopt;
        return f;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}
