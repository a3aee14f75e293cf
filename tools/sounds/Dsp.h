#pragma once
// Small building blocks of the sound generator: noise, filters, envelopes, a voice source with
// formants, a plucked string, a room, and the finishing steps (seamless loops, peak level).
// Everything is mono float at one sample rate and draws its randomness from `Rng`, so a seed
// gives the same bank on every run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace synth {

constexpr int kRate = 22050;  // samples per second of every generated clip
constexpr double kPi = 3.14159265358979323846;

using Buf = std::vector<float>;

inline int samples(double seconds) { return static_cast<int>(seconds * kRate + 0.5); }

/// splitmix64: small, fast and the same everywhere.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// Uniform in [0, 1).
    double uni() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double lo, double hi) { return lo + (hi - lo) * uni(); }
    /// Uniform in [-1, 1).
    float bipolar() { return static_cast<float>(uni() * 2.0 - 1.0); }

private:
    std::uint64_t state_;
};

/// A seed for one clip from the bank's seed and the clip's name.
inline std::uint64_t clipSeed(std::uint64_t seed, const std::string& name) {
    std::uint64_t h = 1469598103934665603ull ^ seed;
    for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
    return h;
}

/// Biquad filter (RBJ cookbook); the coefficients may be changed per sample for sweeps.
class Biquad {
public:
    void lowpass(double freq, double q) { set(freq, q, 0); }
    void highpass(double freq, double q) { set(freq, q, 1); }
    void bandpass(double freq, double q) { set(freq, q, 2); }
    float run(float x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return static_cast<float>(y);
    }

private:
    void set(double freq, double q, int kind) {
        freq = std::clamp(freq, 10.0, kRate * 0.45);
        const double w = 2 * kPi * freq / kRate;
        const double alpha = std::sin(w) / (2 * q);
        const double c = std::cos(w);
        const double a0 = 1 + alpha;
        if (kind == 0) {
            b0_ = (1 - c) / 2;
            b1_ = 1 - c;
            b2_ = (1 - c) / 2;
        } else if (kind == 1) {
            b0_ = (1 + c) / 2;
            b1_ = -(1 + c);
            b2_ = (1 + c) / 2;
        } else {
            b0_ = alpha;  // peak gain 1 at the centre
            b1_ = 0;
            b2_ = -alpha;
        }
        b0_ /= a0;
        b1_ /= a0;
        b2_ /= a0;
        a1_ = -2 * c / a0;
        a2_ = (1 - alpha) / a0;
    }
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

/// One-pole low-pass; `coefficient` from a corner frequency.
class OnePole {
public:
    explicit OnePole(double freq = 1000) { setFreq(freq); }
    void setFreq(double freq) { a_ = 1.0 - std::exp(-2 * kPi * freq / kRate); }
    float run(float x) {
        z_ += a_ * (x - z_);
        return static_cast<float>(z_);
    }

private:
    double a_ = 0.1;
    double z_ = 0;
};

/// Attack then exponential decay; `t` in seconds.
inline float envAD(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return static_cast<float>(t / attack);
    return static_cast<float>(std::exp(-(t - attack) / decay));
}

/// Rises over `attack`, holds, falls over `release` to end at `length`.
inline float envASR(double t, double attack, double release, double length) {
    if (t < 0 || t >= length) return 0;
    const double up = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    const double down = release > 0 ? std::min(1.0, (length - t) / release) : 1.0;
    return static_cast<float>(std::min(up, down));
}

/// A slow random wobble in [-1, 1] that changes about `rate` times a second (smoothed noise).
class Wobble {
public:
    Wobble(Rng& rng, double rate) : rng_(rng), step_(rate / kRate) { target_ = rng_.bipolar(); }
    float next() {
        phase_ += step_;
        if (phase_ >= 1) {
            phase_ -= 1;
            from_ = target_;
            target_ = rng_.bipolar();
        }
        const double s = phase_ * phase_ * (3 - 2 * phase_);
        return static_cast<float>(from_ + (target_ - from_) * s);
    }

private:
    Rng& rng_;
    double step_;
    double phase_ = 0;
    double from_ = 0;
    double target_ = 0;
};

/// Adds `src` × `gain` into `dst` from `offset`, growing `dst` when needed.
inline void mixInto(Buf& dst, const Buf& src, int offset, float gain = 1) {
    if (offset < 0) return;
    if (dst.size() < src.size() + static_cast<size_t>(offset)) dst.resize(src.size() + offset, 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[i + offset] += src[i] * gain;
}

/// Adds `src` into a loop of `dst.size()` samples from `offset`, wrapping past the end, so
/// events near the seam carry on at the start.
inline void mixCircular(Buf& dst, const Buf& src, int offset, float gain = 1) {
    if (dst.empty()) return;
    const size_t n = dst.size();
    for (size_t i = 0; i < src.size(); ++i) dst[(offset + i) % n] += src[i] * gain;
}

/// Makes a seamless loop of `length` samples from a longer take: the end is cross-faded into the
/// start (equal power), so playing it round and round has no click.
inline Buf seamlessLoop(const Buf& take, int length) {
    const int fade = static_cast<int>(take.size()) - length;
    Buf out(take.begin(), take.begin() + length);
    for (int i = 0; i < fade; ++i) {
        const double w = (i + 0.5) / fade;
        out[i] = static_cast<float>(take[length + i] * std::cos(w * kPi / 2) + take[i] * std::sin(w * kPi / 2));
    }
    return out;
}

inline void fadeIn(Buf& b, double seconds) {
    const int n = std::min<int>(samples(seconds), static_cast<int>(b.size()));
    for (int i = 0; i < n; ++i) b[i] *= static_cast<float>(i) / n;
}
inline void fadeOut(Buf& b, double seconds) {
    const int n = std::min<int>(samples(seconds), static_cast<int>(b.size()));
    const size_t start = b.size() - n;
    for (int i = 0; i < n; ++i) b[start + i] *= static_cast<float>(n - i) / n;
}

/// Scales so the loudest sample sits at `peak` (below 1, so the encoded file never clips).
inline void normalize(Buf& b, float peak) {
    float top = 0;
    for (float s : b) top = std::max(top, std::abs(s));
    if (top <= 0) return;
    for (float& s : b) s *= peak / top;
}

/// Removes a slow offset (a drifting mean makes clicks at loop seams and wastes headroom).
inline void removeDc(Buf& b) {
    double z = 0;
    double prevIn = 0;
    const double r = 0.995;
    for (float& s : b) {
        const double y = s - prevIn + r * z;
        prevIn = s;
        z = y;
        s = static_cast<float>(y);
    }
}

inline void drive(Buf& b, float amount) {
    const float norm = std::tanh(amount);
    for (float& s : b) s = std::tanh(s * amount) / norm;
}

/// A small room: four combs and two all-passes (Schroeder); `wet` 0..1; the tail is appended.
inline Buf reverb(const Buf& dry, double roomSize, float wet, double tailSeconds) {
    const int combLen[4] = {1116, 1188, 1277, 1356};
    const int apLen[2] = {225, 556};
    Buf out(dry.size() + samples(tailSeconds), 0.0f);
    std::vector<std::vector<float>> comb(4), ap(2);
    std::vector<size_t> ci(4, 0), ai(2, 0);
    std::vector<float> damp(4, 0.0f);
    for (int k = 0; k < 4; ++k) comb[k].assign(static_cast<size_t>(combLen[k] * roomSize / 2) + 1, 0.0f);
    for (int k = 0; k < 2; ++k) ap[k].assign(static_cast<size_t>(apLen[k] / 2) + 1, 0.0f);
    const float feedback = 0.84f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float x = i < dry.size() ? dry[i] : 0.0f;
        float sum = 0;
        for (int k = 0; k < 4; ++k) {
            float& cell = comb[k][ci[k]];
            const float y = cell;
            damp[k] = y * 0.6f + damp[k] * 0.4f;
            cell = x * 0.25f + damp[k] * feedback;
            ci[k] = (ci[k] + 1) % comb[k].size();
            sum += y;
        }
        for (int k = 0; k < 2; ++k) {
            float& cell = ap[k][ai[k]];
            const float y = cell - sum * 0.5f;
            cell = sum + cell * 0.5f;
            ai[k] = (ai[k] + 1) % ap[k].size();
            sum = y;
        }
        out[i] = x * (1 - wet) + sum * wet;
    }
    return out;
}

/// A vocal tract: a buzzing source at pitch `f0(t)` through three formant resonances, with
/// breath noise and roughness (fast random loudness changes), as creatures and grunts need.
struct Voice {
    double f1 = 600, f2 = 1000, f3 = 2500;  // formant centres, Hz
    double bw = 0.12;                         // formant bandwidth as a fraction of the centre
    double breath = 0.2;                      // noise share of the source
    double rough = 0.3;                       // depth of the fast loudness flutter
    double subharmonic = 0;                   // share of a half-pitch buzz (growls)
};

/// Renders `seconds` of a voice: `pitch(t)` in Hz, `formantShift(t)` multiplies the formants,
/// `loud(t)` is the envelope.
template <class Pitch, class Shift, class Loud>
Buf voice(Rng& rng, double seconds, const Voice& v, Pitch pitch, Shift formantShift, Loud loud) {
    const int n = samples(seconds);
    Buf out(n, 0.0f);
    Biquad a, b, c;
    Wobble jitter(rng, 40), flutter(rng, 25 + 30 * v.rough);
    double phase = 0, subPhase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double f0 = pitch(t) * (1 + 0.02 * jitter.next());
        phase += f0 / kRate;
        subPhase += f0 / (2 * kRate);
        phase -= std::floor(phase);
        subPhase -= std::floor(subPhase);
        // The glottis closes sharply once a period: a falling ramp, rich in harmonics.
        const double pulse = 1 - 2 * phase;
        const double sub = subPhase < 0.5 ? 1.0 : -1.0;
        // Breath noise comes in puffs with each opening, as in a real throat.
        const double puff = 0.5 + 0.5 * std::cos(2 * kPi * phase);
        double src = pulse * (1 - v.breath) + rng.bipolar() * v.breath * (0.4 + 0.6 * puff) + sub * v.subharmonic * 0.4;
        src *= 1 + v.rough * flutter.next();
        const double k = formantShift(t);
        a.bandpass(v.f1 * k, 1 / (v.bw * 1.0));
        b.bandpass(v.f2 * k, 1 / (v.bw * 1.2));
        c.bandpass(v.f3 * k, 1 / (v.bw * 1.4));
        const float x = static_cast<float>(src);
        out[i] = (a.run(x) * 1.0f + b.run(x) * 0.6f + c.run(x) * 0.3f) * loud(t);
    }
    return out;
}

/// A plucked string (Karplus-Strong): `freq` Hz for `seconds`, `brightness` 0..1.
inline Buf pluck(Rng& rng, double freq, double seconds, double brightness) {
    const int n = samples(seconds);
    const int period = std::max(2, static_cast<int>(kRate / freq));
    std::vector<float> line(period);
    for (float& s : line) s = rng.bipolar();
    Buf out(n, 0.0f);
    size_t at = 0;
    // Brighter strings average less of the neighbour in, so the high partials last longer.
    const float keep = static_cast<float>(0.5 + 0.45 * brightness);
    for (int i = 0; i < n; ++i) {
        const float cur = line[at];
        const float next = line[(at + 1) % period];
        out[i] = cur;
        line[at] = 0.996f * (keep * cur + (1 - keep) * next);
        at = (at + 1) % period;
    }
    return out;
}

/// Filtered noise burst: `seconds` long, band around `freq` with quality `q`, decaying over `decay`.
inline Buf noiseBurst(Rng& rng, double seconds, double freq, double q, double attack, double decay) {
    const int n = samples(seconds);
    Buf out(n, 0.0f);
    Biquad f;
    f.bandpass(freq, q);
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        out[i] = f.run(rng.bipolar()) * envAD(t, attack, decay);
    }
    return out;
}

/// A falling sine thump (the body of a shot or a footfall): from `from` Hz to `to` Hz.
inline Buf thump(double seconds, double from, double to, double glide, double decay) {
    const int n = samples(seconds);
    Buf out(n, 0.0f);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double f = to + (from - to) * std::exp(-t / glide);
        phase += f / kRate;
        out[i] = static_cast<float>(std::sin(2 * kPi * phase)) * envAD(t, 0.001, decay);
    }
    return out;
}

/// A whistle: a sine following `pitch(t)` under `loud(t)` (birds, squeaks, howls' cores).
template <class Pitch, class Loud>
Buf whistle(double seconds, Pitch pitch, Loud loud) {
    const int n = samples(seconds);
    Buf out(n, 0.0f);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        phase += pitch(t) / kRate;
        phase -= std::floor(phase);
        out[i] = static_cast<float>(std::sin(2 * kPi * phase)) * loud(t);
    }
    return out;
}

} // namespace synth
