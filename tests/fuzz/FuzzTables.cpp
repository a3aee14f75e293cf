// Any text read as a designer table: the loader reports problems and never crashes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/DataTableManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;
    DataTableManager::parseTable<ModelGun>("gun", text, errors);
    DataTableManager::parseTable<ModelChapter>("chapter", text, errors);
    DataTableManager::parseTable<ModelLocal>("local", text, errors);
    return 0;
}
