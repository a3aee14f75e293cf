// Writes every synthesised clip of the sound bank as a 16-bit mono WAV file:
//   generate_sounds SEED OUTDIR
// make_sounds.sh builds and runs it, adds the spoken greetings and encodes the bank to Ogg Vorbis.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "Bank.h"

namespace {

using synth::Buf;
using synth::Rng;

struct Recipe {
    // It also seeds the clip's random numbers through clipSeed(), so renaming an entry changes how
    // it sounds as well as where it is written.
    std::string path;  // below the output folder, without ".wav"
    std::function<Buf(Rng&)> make;
    // Set it only for makers that return a finished loop: it makes main() skip trimTail(), which
    // would shorten the clip and fade its end.
    bool loops = false;  // played round and round: keep every sample, the seam is made to match
};

const std::vector<Recipe>& recipes() {
    using namespace synth;
    // Built once, on the first call. Makers that take only the generator are listed by name; those
    // with a variant or a sex are wrapped in a lambda that fixes it. Order does not affect the
    // sound, since each clip gets its own generator.
    static const std::vector<Recipe> list = {
        {"gun1", pistolShot},
        {"gun2", rifleLoop, true},
        {"gun3", shotgunShot},
        {"bgHall", hallTune},
        {"dead", creatureDead},
        {"tigerCry", [](Rng& r) { return tigerCry(r, 0); }},
        {"button", buttonClick},
        {"tomb1", tombMoan},
        {"tomb2", tombRumble},
        {"pickUp", pickUp},
        {"actorDead", [](Rng& r) { return actorDead(r, true); }},
        {"success", successFanfare},
        {"mouseCry", mouseCry},
        {"zombieDead", zombieDead},
        {"zombieIdle", zombieIdle},
        {"bossCry", bossCryLoop, true},
        {"zombieAttack1", [](Rng& r) { return zombieAttack(r, 0); }},
        {"zombieAttack2", [](Rng& r) { return zombieAttack(r, 1); }},
        {"zombieAttack3", [](Rng& r) { return zombieAttack(r, 2); }},
        {"wolfCry", wolfCry},
        {"raptorCry", [](Rng& r) { return raptorCry(r, 0); }},
        {"snakeCry", snakeCry},
        {"raptorCry1", [](Rng& r) { return raptorCry(r, 1); }},
        {"raptorCry2", [](Rng& r) { return raptorCry(r, 2); }},
        {"actorDeadFemale", [](Rng& r) { return actorDead(r, false); }},
        {"leopardCry1", [](Rng& r) { return leopardCry(r, 0); }},
        {"leopardCry2", [](Rng& r) { return leopardCry(r, 1); }},
        {"tigerCry2", [](Rng& r) { return tigerCry(r, 1); }},
        {"tigerCry3", [](Rng& r) { return tigerCry(r, 2); }},
        {"openBox", openChest},
        {"unlock", unlockClick},
        {"gatlingGun", rotaryGunLoop, true},
        {"trexCry", [](Rng& r) { return trexCry(r, 0); }},
        {"trexCry1", [](Rng& r) { return trexCry(r, 1); }},
        {"trexCry2", [](Rng& r) { return trexCry(r, 2); }},
        {"bgMain", storyTheme},
        {"breathMan", [](Rng& r) { return breath(r, true); }},
        {"breathWoman", [](Rng& r) { return breath(r, false); }},
        {"hurt0", [](Rng& r) { return hurt(r, 0); }},
        {"hurt1", [](Rng& r) { return hurt(r, 1); }},
        {"env/bird", birdsLoop, true},
        {"env/night", nightLoop, true},
        {"env/rain", rainLoop, true},
        {"env/mainBG", tombLoop, true},
        {"foot/m1", [](Rng& r) { return footstep(r, true, 0); }},
        {"foot/m2", [](Rng& r) { return footstep(r, true, 1); }},
        {"foot/m3", [](Rng& r) { return footstep(r, true, 2); }},
        {"foot/m4", [](Rng& r) { return footstep(r, true, 3); }},
        {"foot/f1", [](Rng& r) { return footstep(r, false, 0); }},
        {"foot/f2", [](Rng& r) { return footstep(r, false, 1); }},
        {"foot/f3", [](Rng& r) { return footstep(r, false, 2); }},
        {"foot/f4", [](Rng& r) { return footstep(r, false, 3); }},
    };
    return list;
}

/// Cuts the near-silent end of a reverberating tail (it only costs bytes), then fades out.
void trimTail(Buf& b) {
    // The threshold in the scan below is absolute, so the clip must already be normalised. A
    // silent clip runs down to 0.
    size_t end = b.size();
    while (end > 0 && std::abs(b[end - 1]) < 0.002f) --end;
    // Keeps 10 ms past the last audible sample as room for the fade; the minimum stops a clip that
    // is loud to its end from being lengthened.
    b.resize(std::min(b.size(), end + synth::samples(0.01)));
    synth::fadeOut(b, 0.01);
}

// WAV fields are little-endian. Writing the low byte first by hand gives the same file on any
// host: 0x1234 goes out as 34 12.
void put16(std::ofstream& out, std::uint16_t v) { out.put(static_cast<char>(v & 0xFF)).put(static_cast<char>(v >> 8)); }
void put32(std::ofstream& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

bool writeWav(const std::filesystem::path& file, const Buf& b) {
    std::ofstream out(file, std::ios::binary);
    if (!out) return false;
    // Two bytes for each mono 16-bit sample; this count goes into both size fields.
    const std::uint32_t bytes = static_cast<std::uint32_t>(b.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte prefix: 44 header bytes less 8 is 36, plus the
    // samples.
    put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, synth::kRate);
    // Bytes per second, then bytes per frame and bits per sample; all three follow from 16-bit
    // mono and must change together.
    put32(out, synth::kRate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, bytes);
    for (float s : b) {
        // Clamping first keeps the rounded value inside 16 bits. The scale is symmetric, so 1 and
        // -1 become 32767 and -32767, and the usual peak of 0.84 becomes 27524.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: generate_sounds SEED OUTDIR\n");
        // Exit code 2 means wrong usage; 1 means a file could not be written.
        return 2;
    }
    const std::uint64_t seed = std::strtoull(argv[1], nullptr, 10);
    const std::filesystem::path dir = argv[2];
    for (const Recipe& r : recipes()) {
        // A fresh generator per clip keeps clips independent: adding, removing or retuning one
        // leaves the random numbers of the others unchanged.
        Rng rng(synth::clipSeed(seed, r.path));
        Buf b = r.make(rng);
        // -1.5 dB of headroom: lossy coding overshoots the peaks a little.
        synth::normalize(b, 0.84f);
        // Trimming follows normalising because its silence threshold is measured against the final
        // level.
        if (!r.loops) trimTail(b);
        const std::filesystem::path file = dir / (r.path + ".wav");
        // Paths such as "env/rain" name a subfolder, which must exist before the file is opened.
        std::filesystem::create_directories(file.parent_path());
        if (!writeWav(file, b)) {
            std::fprintf(stderr, "%s: cannot be written\n", file.c_str());
            // Stops at the first failure; clips written before it stay on disk.
            return 1;
        }
        std::printf("%-16s %6.2f s\n", r.path.c_str(), static_cast<double>(b.size()) / synth::kRate);
    }
    return 0;
}
