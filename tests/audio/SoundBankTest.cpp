/*
 * Checks the shipped sound files against the places that name them: the lists in the logo scene
 * and the volume table. The scene is read as plain JSON and searched for a component by its type;
 * the paths found there are then decoded and measured. The last test feeds the decoder broken
 * bytes and expects a reason.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "data/DataTableManager.h"
#include "platform/Audio.h"

using platform::AudioClip;

namespace {

// Each call reads the file again. If it is missing, the parser throws and the test fails there.
nlohmann::json logoScene() {
    std::ifstream in(std::string(CRYPTWAKE_SOURCE_ASSETS) + "/scenes/logo.json");
    return nlohmann::json::parse(in);
}

/// The fields of the first component of `type` anywhere in the scene.
const nlohmann::json* componentOf(const nlohmann::json& node, const std::string& type) {
    // Searches depth first through "objects" and "children". The pointer returned leads into the
    // caller's document, so that document must outlive it; null means no such component.
    if (node.is_object()) {
        if (node.contains("components")) {
            for (const auto& c : node.at("components")) {
                if (c.value("type", "") == type) return &c;
            }
        }
        for (const char* key : {"objects", "children"}) {
            if (!node.contains(key)) continue;
            for (const auto& child : node.at(key)) {
                if (const nlohmann::json* found = componentOf(child, type)) return found;
            }
        }
    }
    return nullptr;
}

/// Decodes a shipped clip and checks it is a real, unclipped sound of sensible length.
void expectGoodClip(const std::string& path, float minSeconds, float maxSeconds) {
    const std::shared_ptr<AudioClip> clip = AudioClip::load(path);
    // A fatal assertion leaves just this helper, so the caller goes on to its next clip.
    ASSERT_TRUE(clip) << path << " is missing or does not decode";
    EXPECT_GE(clip->length(), minSeconds) << path;
    EXPECT_LE(clip->length(), maxSeconds) << path << ": keep the bank small";
    float peak = 0;
    double energy = 0;
    for (float s : clip->samples) {
        peak = std::max(peak, std::abs(s));
        energy += static_cast<double>(s) * s;
    }
    // Full scale is 1, so the peak has to stay a little below it.
    EXPECT_LT(peak, 0.97f) << path << " clips";
    EXPECT_GT(peak, 0.3f) << path << " is too quiet to be peak-normalised";
    // The root of the mean square catches what the peak cannot: a clip with one loud click and
    // silence around it.
    EXPECT_GT(std::sqrt(energy / static_cast<double>(clip->samples.size())), 0.01) << path << " is near silence";
}

} // namespace

TEST(SoundBank, EverySoundNumberOfTheSceneHasAClipThatDecodes) {
    const nlohmann::json scene = logoScene();
    const nlohmann::json* manager = componentOf(scene, "SoundManager");
    ASSERT_NE(manager, nullptr);
    const auto paths = manager->at("sounds").get<std::vector<std::string>>();
    // The position in the list is the sound number, so one path too few or too many would leave
    // numbers without a clip or clips without a number.
    ASSERT_EQ(static_cast<int>(paths.size()), SoundManager::SOUND_COUNT);
    for (const std::string& path : paths) expectGoodClip(path, 0.05f, 40);
}

TEST(SoundBank, TheAmbiencesAndBothFootstepListsDecode) {
    for (const char* path : {"sound/env/bird", "sound/env/night", "sound/env/rain", "sound/env/mainBG"}) {
        expectGoodClip(path, 5, 20);
    }
    const nlohmann::json scene = logoScene();
    const nlohmann::json* actor = componentOf(scene, "GameActor");
    ASSERT_NE(actor, nullptr);
    for (const char* list : {"maleFootsteps", "femaleFootsteps"}) {
        const auto steps = actor->at(list).get<std::vector<std::string>>();
        ASSERT_GE(steps.size(), 2u) << list;
        for (const std::string& path : steps) expectGoodClip(path, 0.1f, 1);
    }
}

TEST(SoundBank, TheShippedTableGivesEveryNumberAndAmbienceAVolume) {
    ASSERT_TRUE(DataTableManager::load(DataTableManager::folderSource(std::string(CRYPTWAKE_SOURCE_ASSETS) + "/data"), false).ok);
    std::vector<int> ids;
    for (int id = 0; id < SoundManager::SOUND_COUNT; ++id) ids.push_back(id);
    for (int id = 100; id <= 103; ++id) ids.push_back(id);
    for (int id : ids) {
        // Rows are keyed by the number plus one: sound 0 is in row 1 and ambience 100 in row 101.
        const ModelSound* row = DataTableManager::soundTable.get(id + 1);
        ASSERT_NE(row, nullptr) << "no volume row for sound " << id;
        EXPECT_GT(row->skills, 0) << id;
        EXPECT_LE(row->skills, 1) << id;
    }
    // The table is shared by the whole process, so it is emptied for the tests that follow.
    DataTableManager::clear();
}

TEST(SoundBank, BrokenFilesAreRefusedWithAReason) {
    struct Case {
        std::string bytes;
        const char* reason;
    };
    // The second case gives its length because the bytes hold zeros; read as a C string it would
    // end after five characters. Its header is right up to "WAVE", then comes a chunk that is not
    // sound data.
    const Case cases[] = {
        {"OggS but nothing a decoder can read", "Ogg Vorbis"},
        {std::string("RIFF\x10\0\0\0WAVEjunk", 16), "data chunk"},
        {"plain text", "RIFF/WAVE"},
    };
    for (const Case& c : cases) {
        AudioClip clip;
        std::string why;
        EXPECT_FALSE(AudioClip::decode(c.bytes, clip, why)) << c.reason;
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}
