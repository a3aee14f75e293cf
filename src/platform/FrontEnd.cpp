#include "platform/FrontEnd.h"

namespace platform {

namespace {
constexpr size_t kConsoleLines = 200;
}

void ConsoleView::print(const std::string& line) {
    lines.push_back(line);
    while (lines.size() > kConsoleLines) lines.pop_front();
}

ConsoleView& ConsoleView::get() {
    static ConsoleView view;
    return view;
}

} // namespace platform
