/*
 * Extracts the markup from the English text and from each non-empty translation in a row, then
 * compares the two as sorted lists. Each cell whose list differs becomes one message, so an empty
 * result means no mismatch was found. Nothing is kept between calls, and the table is only read.
 */
#include "data/LocalCheck.h"

#include <algorithm>
#include <utility>

namespace {

std::string describe(const std::vector<std::string>& marks) {
    if (marks.empty()) return "none";
    std::string out;
    for (const std::string& m : marks) out += (out.empty() ? "" : " ") + m;
    return out;
}

// Translations may reorder a sentence, so only which marks appear, and how often, must match.
std::vector<std::string> sorted(std::vector<std::string> marks) {
    std::sort(marks.begin(), marks.end());
    return marks;
}

} // namespace

std::vector<std::string> LocalCheck::markup(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        if (text.compare(i, 2, "S%") == 0) {
            out.emplace_back("S%");
            i += 2;
        } else if (text.compare(i, 8, "</color>") == 0) {
            out.emplace_back("</color>");
            i += 8;
        } else if (text.compare(i, 7, "<color=") == 0 && text.find('>', i) != std::string::npos) {
            // The branch condition has already found a '>', so this search cannot fail. The tag is
            // kept with its value, so "<color=red>" and "<color=blue>" count as different marks.
            const size_t close = text.find('>', i);
            out.push_back(text.substr(i, close - i + 1));
            i = close + 1;
        } else {
            // A "<color=" with no '>' after it also ends up here and is passed over as plain text.
            ++i;
        }
    }
    return out;
}

std::vector<std::string> LocalCheck::problems(const DataTable<ModelLocal>& table) {
    std::vector<std::string> out;
    for (const ModelLocal& t : table) {
        // English without markup gives an empty list, so any mark in a translation is then a
        // mismatch.
        const std::vector<std::string> english = sorted(markup(t.en));
        const std::pair<const char*, const std::string*> columns[] = {
            {"zh", &t.zh}, {"zh_ft", &t.zh_ft}, {"ja", &t.ja}, {"ru", &t.ru},
            {"sp", &t.sp}, {"pt", &t.pt},       {"de", &t.de}, {"fr", &t.fr}};
        for (const auto& [column, text] : columns) {
            if (text->empty()) continue;  // untranslated: the English text shows
            const std::vector<std::string> marks = sorted(markup(*text));
            // Equality covers repeats too: two "S%" against one differ.
            if (marks == english) continue;
            // Marks are listed in sorted order, not text order: "<color=red>S%</color>" is shown
            // as "</color> <color=red> S%".
            out.push_back("data table \"local\", id " + std::to_string(t.id) + ", column " + column +
                          ": placeholders and colour tags are " + describe(marks) + " where English has " +
                          describe(english));
        }
    }
    return out;
}
