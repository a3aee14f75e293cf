/*
 * Holds the developer console's behaviour: a capped scrollback, line entry and command name
 * completion. `scroll` counts back from the newest line, so the methods that add lines or move the
 * view also keep it within the lines held.
 */
#include "platform/FrontEnd.h"

#include <algorithm>

namespace platform {

namespace {
constexpr size_t kConsoleLines = 500;  // scrollback kept
}

void ConsoleView::print(const std::string& line) {
    lines.push_back(line);
    // The new line pushes the shown ones one further from the newest, so 3 becomes 4; at 0 the
    // view follows the newest.
    if (scroll > 0) ++scroll;
    while (lines.size() > kConsoleLines) lines.pop_front();
    scroll = std::min(scroll, std::max(0, static_cast<int>(lines.size()) - 1));
}

void ConsoleView::scrollBy(int count) {
    scroll = std::clamp(scroll + count, 0, std::max(0, static_cast<int>(lines.size()) - 1));
}

void ConsoleView::enter() {
    const std::string line = input;
    // Cleared before `submit` runs, so a command that prints or sets the input is not undone
    // afterwards.
    input.clear();
    scroll = 0;
    history.add(line);
    if (submit) submit(line);
}

void ConsoleView::complete() {
    if (!commandNames) return;
    std::vector<std::string> matches;
    const std::string completed = completeCommand(input, commandNames(), matches);
    if (completed == input && matches.size() > 1) {
        std::string list;
        for (const std::string& m : matches) list += "  " + m;
        print(list);
    }
    input = completed;
}

std::string completeCommand(const std::string& input, const std::vector<std::string>& names,
                            std::vector<std::string>& matches) {
    matches.clear();
    const size_t start = input.find_first_not_of(' ');
    if (start == std::string::npos || input.find(' ', start) != std::string::npos) return input;
    const std::string word = input.substr(start);
    for (const std::string& n : names) {
        if (n.rfind(word, 0) == 0 && std::find(matches.begin(), matches.end(), n) == matches.end()) matches.push_back(n);
    }
    if (matches.empty()) return input;
    if (matches.size() == 1) return matches.front() + " ";
    // Cut down match by match: "load" and "loot" leave "loa" at no point, only "lo".
    std::string shared = matches.front();
    for (const std::string& m : matches) {
        size_t n = 0;
        while (n < shared.size() && n < m.size() && shared[n] == m[n]) ++n;
        shared.resize(n);
    }
    return shared;
}

ConsoleView& ConsoleView::get() {
    static ConsoleView view;
    return view;
}

} // namespace platform
