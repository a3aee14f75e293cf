// Zombies, the animals of the tombs, the bosses and the player's own voice: every one a voice
// source through formants, shaped by its pitch, vowel and envelope.
#include "Bank.h"

namespace synth {
namespace {

/// Smooth step from `a` at time `t0` to `b` at time `t1`.
double glide(double t, double t0, double t1, double a, double b) {
    // The two early returns hold the end values outside the span and also keep the division below
    // from ever seeing t1 equal to t0.
    if (t <= t0) return a;
    if (t >= t1) return b;
    const double s = (t - t0) / (t1 - t0);
    // The smoothstep weight is flat at both ends, so a contour built from glides has no kink where
    // one starts or stops. A quarter of the way through, the weight is 0.0625 * 2.5, about 0.16;
    // halfway it is 0.5.
    return a + (b - a) * s * s * (3 - 2 * s);
}

/// The last steps every cry shares: saturation, a little room and a clean end.
Buf finish(Buf b, float driveAmount, double room, float wet, double fade) {
    // Bringing the peak to 1 first makes `driveAmount` mean the same for every source, however
    // loud its formants left it. At 3.0, a sample of 0.3 becomes tanh(0.9) / tanh(3), about 0.72,
    // while the peak stays at 1.
    normalize(b, 1.0f);
    // Zero means no saturation, and it has to be skipped: drive() divides by tanh(amount), which
    // would be 0.
    if (driveAmount > 0) drive(b, driveAmount);
    removeDc(b);
    Buf out = wet > 0 ? reverb(b, room, wet, 0.4) : b;
    // The fade comes after the reverb because that lengthens the clip by 0.4 s; it must act on the
    // end of the tail, not on the end of the dry cry.
    fadeOut(out, fade);
    return out;
}

} // namespace

Buf zombieIdle(Rng& rng) {
    const double len = 1.7;
    // Voice is filled by position: three formant centres in Hz, bandwidth, breath, roughness,
    // half-pitch share. Reordering its fields would silently change each cry here.
    Voice v{550, 950, 2300, 0.13, 0.35, 0.5, 0.3};
    const double base = rng.range(88, 100);
    // The pitch sways 14 Hz either side of a base that sinks by 17 Hz over the clip, while the
    // formants close to 88% and the loudness pulses between half and full.
    Buf b = voice(rng, len, v, [&](double t) { return base + 14 * std::sin(2 * kPi * 0.7 * t) - 10 * t; },
                  [&](double t) { return 1.0 - 0.12 * t / len; },
                  [&](double t) { return envASR(t, 0.3, 0.6, len) * static_cast<float>(0.75 + 0.25 * std::sin(2 * kPi * 1.4 * t)); });
    return finish(b, 1.8f, 1.1, 0.18f, 0.2);
}

Buf zombieAttack(Rng& rng, int variant) {
    // A higher variant is longer, deeper and slower to die away: variants 0, 1 and 2 last 0.6,
    // 0.75 and 0.9 s and start at 165, 150 and 135 Hz. Each ends at 68% of its start, so variant 0
    // falls to about 112 Hz.
    const double len = 0.6 + 0.15 * variant;
    const double top = 165 - 15 * variant;
    Voice v{720 + 40.0 * variant, 1180, 2500, 0.14, 0.4, 0.7, 0.5};
    Buf b = voice(rng, len, v, [&](double t) { return glide(t, 0.0, len, top, top * 0.68); },
                  [&](double t) { return glide(t, 0.0, len, 1.05, 0.9); },
                  [&](double t) { return envAD(t, 0.03, 0.22 + 0.05 * variant); });
    return finish(b, 3.0f, 1.0, 0.14f, 0.08);
}

Buf zombieDead(Rng& rng) {
    const double len = 1.5;
    Voice v{600, 1000, 2400, 0.14, 0.35, 0.8, 0.4};
    // Captured by reference, since each next() moves it on by one sample; voice() calls the
    // loudness function once per sample, which keeps the wobble at its stated rate.
    Wobble bubbles(rng, 10);
    // The pitch collapses from 115 Hz towards 45 Hz: about 71 Hz after half a second and 48 Hz at
    // the end.
    Buf b = voice(rng, len, v, [&](double t) { return 45 + 70 * std::exp(-t / 0.5); },
                  [&](double t) { return glide(t, 0, len, 1.0, 0.8); },
                  [&](double t) {
                      // A wet gurgle: the throat opens and closes at a wandering rate.
                      const double gurgle = 0.55 + 0.45 * std::sin(2 * kPi * (9 + 4 * bubbles.next()) * t);
                      // The gurgle factor stays between 0.1 and 1, so the throat nearly closes but
                      // the signal is never inverted.
                      return envASR(t, 0.05, 0.7, len) * static_cast<float>(gurgle);
                  });
    return finish(b, 2.2f, 1.1, 0.2f, 0.2);
}

Buf creatureDead(Rng& rng) {
    const double len = 1.0;
    Voice v{700, 1150, 2600, 0.12, 0.3, 0.4, 0.1};
    // A yelp that drops fast: 420 Hz at the start, about 230 Hz after a quarter of a second, close
    // to 125 Hz at the end.
    Buf b = voice(rng, len, v, [&](double t) { return 120 + 300 * std::exp(-t / 0.25); },
                  [&](double t) { return glide(t, 0, len, 1.1, 0.85); },
                  [&](double t) { return envAD(t, 0.02, 0.3); });
    return finish(b, 1.8f, 1.0, 0.18f, 0.15);
}

Buf mouseCry(Rng& rng) {
    Buf out;
    for (int k = 0; k < 4; ++k) {
        const double len = rng.range(0.05, 0.08);
        const double f = rng.range(3200, 3800);
        // Each squeak arches up by 900 Hz at its middle and comes back, with a 60 Hz warble of 150
        // Hz on top.
        auto pitch = [&](double t) { return f + 900 * std::sin(kPi * t / len) + 150 * std::sin(2 * kPi * 60 * t); };
        auto loud = [&](double t) { return envASR(t, 0.006, 0.02, len); };
        Buf squeak = whistle(len, pitch, loud);
        // Adds a faint octave overtone of the same length. The highest it can reach is 2 * (3800 +
        // 900 + 150) = 9700 Hz, still under half the sample rate, so it does not alias.
        mixInto(squeak, whistle(len, [&](double t) { return 2 * pitch(t); }, loud), 0, 0.2f);
        // A squeak starts at most 20 ms late and lasts under 80 ms, so it is over before the next
        // one's 100 ms slot begins. The last is softer.
        mixInto(out, squeak, samples(0.1 * k + rng.range(0, 0.02)), k == 3 ? 0.7f : 1.0f);
    }
    return finish(out, 0, 0.7, 0.12f, 0.03);
}

Buf snakeCry(Rng& rng) {
    const double len = 1.2;
    const int n = samples(len);
    Buf out(n, 0.0f);
    // The filters carry their state from sample to sample, so one pair serves the whole hiss; both
    // are fed the same noise, one for its broad body and one for a peak near 6.2 kHz.
    Biquad high, band;
    high.highpass(2500, 0.7);
    band.bandpass(6200, 1.0);
    Wobble flutter(rng, 18);
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const float x = rng.bipolar();
        const float hiss = high.run(x) * 0.5f + band.run(x);
        out[i] = hiss * envASR(t, 0.12, 0.45, len) * (0.85f + 0.15f * flutter.next());
    }
    return finish(out, 0, 0.8, 0.1f, 0.05);
}

Buf leopardCry(Rng& rng, int variant) {
    if (variant == 0) {
        // The sawing call: rough breaths in and out, quicker towards the end.
        Buf out;
        double at = 0;
        for (int k = 0; k < 5; ++k) {
            // Even breaths are longer, higher and louder than odd ones, which gives the in-and-out
            // alternation.
            const double len = (k % 2 == 0) ? 0.2 : 0.16;
            Voice v{650, 1100, 2500, 0.15, 0.55, 0.7, 0.3};
            const double f = (k % 2 == 0) ? 125 : 105;
            Buf rasp = voice(rng, len, v, [&](double t) { return f - 20 * t / len; }, [](double) { return 1.0; },
                             [&](double t) { return envASR(t, 0.03, 0.08, len); });
            mixInto(out, rasp, samples(at), (k % 2 == 0) ? 1.0f : 0.7f);
            // The pause shrinks by 10 ms each time, so the breaths start at 0, 0.30, 0.55, 0.83
            // and 1.06 s.
            at += len + 0.1 - 0.01 * k;
        }
        return finish(out, 2.2f, 1.0, 0.15f, 0.08);
    }
    // A snarl that ends in a hiss.
    const double len = 0.9;
    Voice v{780, 1300, 2700, 0.14, 0.45, 0.75, 0.35};
    // Rises from 110 to 175 Hz in a quarter of a second, holds until 0.4 s, then sinks 50 Hz per
    // second to 150 Hz. The formants climb by a quarter meanwhile, which brightens the end.
    Buf b = voice(rng, len, v, [&](double t) { return glide(t, 0, 0.25, 110, 175) - 50 * std::max(0.0, t - 0.4); },
                  [&](double t) { return glide(t, 0.3, len, 1.0, 1.25); },
                  [&](double t) { return envASR(t, 0.04, 0.35, len); });
    return finish(b, 2.6f, 1.0, 0.15f, 0.08);
}

Buf raptorCry(Rng& rng, int variant) {
    if (variant == 1) {
        // Chatter: quick barks, a clicking throat.
        Buf out;
        for (int k = 0; k < 6; ++k) {
            const double len = 0.07;
            const double f = rng.range(820, 980);
            Voice v{900, 1850, 3100, 0.12, 0.3, 0.5, 0};
            Buf bark = voice(rng, len, v, [&](double t) { return f + 300 * t / len; }, [](double) { return 1.0; },
                             [&](double t) { return envAD(t, 0.004, 0.025); });
            // With at most 15 ms of jitter and 70 ms of bark, each bark ends before the next 100
            // ms slot, so the chatter stays separate.
            mixInto(out, bark, samples(0.1 * k + rng.range(0, 0.015)), static_cast<float>(rng.range(0.7, 1.0)));
        }
        return finish(out, 2.0f, 1.0, 0.15f, 0.05);
    }
    const double len = variant == 0 ? 0.8 : 1.2;
    const double peak = variant == 0 ? 1150 : 1350;
    Voice v{520, 2400, 3400, 0.1, variant == 0 ? 0.3 : 0.5, variant == 0 ? 0.5 : 0.8, 0};
    Buf b = voice(rng, len, v,
                  [&](double t) {
                      // Subtracting a second glide makes a rise, a plateau and a fall: up to
                      // `peak` in the first fifth, then down by 40% of it from 55% onwards, so
                      // 1150 Hz ends at 690 Hz.
                      const double contour = glide(t, 0, 0.2 * len, 560, peak) - glide(t, 0.55 * len, len, 0, peak * 0.4);
                      return contour * (1 + 0.04 * std::sin(2 * kPi * 28 * t));
                  },
                  [&](double t) { return glide(t, 0, len, 1.0, 1.1); },
                  [&](double t) { return envASR(t, 0.03, 0.3 * len, len); });
    return finish(b, 2.8f, 1.1, 0.18f, 0.08);
}

Buf tigerCry(Rng& rng, int variant) {
    if (variant == 1) {
        // A low rumbling growl that swells and ebbs.
        const double len = 1.5;
        Voice v{480, 850, 2200, 0.15, 0.3, 0.95, 0.5};
        Buf b = voice(rng, len, v, [&](double t) { return 64 + 8 * std::sin(2 * kPi * 1.1 * t); }, [](double) { return 0.95; },
                      [&](double t) { return envASR(t, 0.15, 0.4, len) * static_cast<float>(0.6 + 0.4 * std::sin(2 * kPi * 2.6 * t)); });
        return finish(b, 2.6f, 1.2, 0.16f, 0.15);
    }
    if (variant == 2) {
        const double len = 0.9;
        Voice v{760, 1250, 2600, 0.14, 0.4, 0.8, 0.4};
        Buf b = voice(rng, len, v, [&](double t) { return glide(t, 0, len, 150, 95); }, [](double) { return 1.0; },
                      [&](double t) { return envAD(t, 0.025, 0.3); });
        return finish(b, 3.0f, 1.1, 0.16f, 0.1);
    }
    // The full roar: opens wide, then closes towards an "oo" as the breath runs out.
    const double len = 1.9;
    Voice v{620, 1000, 2400, 0.14, 0.3, 0.6, 0.5};
    // Climbs from 80 to 165 Hz, then drops by 95 to finish at 70 Hz, while the formants close to
    // three quarters, taking the first from 620 to 465 Hz.
    Buf b = voice(rng, len, v, [&](double t) { return glide(t, 0, 0.3, 80, 165) - glide(t, 0.4, len, 0, 95); },
                  [&](double t) { return glide(t, 0.5, len, 1.0, 0.75); },
                  [&](double t) { return envASR(t, 0.12, 0.7, len); });
    return finish(b, 2.6f, 1.3, 0.2f, 0.2);
}

Buf wolfCry(Rng& rng) {
    const double len = 2.3;
    // One pitch function drives both the voice and the whistle below, so the two layers stay in
    // tune. The vibrato is faded in between 0.6 and 1.0 s, once the note has settled.
    auto pitch = [&](double t) {
        const double contour = glide(t, 0, 0.6, 380, 565) - glide(t, 1.5, len, 0, 150);
        return contour + 8 * std::sin(2 * kPi * 5.2 * t) * glide(t, 0.6, 1.0, 0, 1);
    };
    auto loud = [&](double t) { return envASR(t, 0.25, 0.7, len); };
    Voice v{380, 850, 2600, 0.08, 0.08, 0.05, 0};
    Buf b = voice(rng, len, v, pitch, [](double) { return 1.0; }, loud);
    // The level voice() returns depends on its formants; normalising it here makes the whistle's
    // 0.45 a fixed share of the peak.
    normalize(b, 1.0f);
    mixInto(b, whistle(len, pitch, loud), 0, 0.45f);
    return finish(b, 0, 1.8, 0.32f, 0.3);
}

Buf trexCry(Rng& rng, int variant) {
    // `variant` indexes this table directly and must be 0, 1 or 2.
    const double lengths[3] = {2.0, 1.3, 2.6};
    const double len = lengths[variant];
    Voice v{420, 800, 1800, 0.16, 0.35, 0.7, 0.6};
    auto pitch = [&](double t) {
        if (variant == 1) return glide(t, 0, 0.3, 55, 90) - glide(t, 0.5, len, 0, 30);
        if (variant == 2) return glide(t, 0, 1.0, 40, 95) - glide(t, 1.4, len, 0, 50) + 6 * std::sin(2 * kPi * 7 * t);
        return glide(t, 0, 0.5, 45, 78) - glide(t, 0.8, len, 0, 38);
    };
    Buf b = voice(rng, len, v, pitch, [&](double t) { return glide(t, 0.3, len, 0.9, variant == 1 ? 0.7 : 0.8); },
                  [&](double t) { return envASR(t, variant == 2 ? 0.4 : 0.15, 0.8, len); });
    // The ground shakes with it: a sub-bass rumble under the roar.
    Biquad low;
    low.lowpass(70, 0.8);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The rumble is added before finish() so that the saturation and the room act on roar and
        // ground together.
        b[i] += low.run(rng.bipolar()) * 2.5f * envASR(t, 0.2, 0.8, len);
    }
    return finish(b, 2.6f, 1.7, 0.25f, 0.3);
}

Buf bossCryLoop(Rng& rng) {
    // A deep roar, its ebb and the growling breath before the next: a take a little longer than
    // the loop, whose end is cross-faded onto its start.
    const double loop = 3.0;
    // The extra 0.4 s is what seamlessLoop() blends into the start. The swell is over by 1.8 s, so
    // the take ends in the quiet growl at 0.3 of full loudness.
    const double take = 3.4;
    Voice v{460, 820, 2000, 0.16, 0.35, 0.85, 0.65};
    auto swell = [](double t) {
        const double x = (t - 0.2) / 1.6;
        return x > 0 && x < 1 ? std::sin(kPi * x) : 0.0;
    };
    Buf b = voice(rng, take, v, [&](double t) { return 58 + 40 * swell(t) + 4 * std::sin(2 * kPi * 3 * t); },
                  [&](double t) { return 0.85 + 0.15 * swell(t); },
                  [&](double t) { return static_cast<float>(0.3 + 0.7 * swell(t)); });
    normalize(b, 1.0f);
    drive(b, 2.4f);
    removeDc(b);
    // This does not go through finish(): a reverb tail and a fade-out would break the seam.
    return seamlessLoop(b, samples(loop));
}

Buf hurt(Rng& rng, int variant) {
    const double len = variant == 0 ? 0.3 : 0.36;
    Voice v = variant == 0 ? Voice{600, 1100, 2500, 0.1, 0.25, 0.3, 0} : Voice{820, 1300, 2600, 0.1, 0.25, 0.3, 0};
    // The pitch sags by a quarter over the cry, so 150 Hz ends at 112.5 Hz.
    const double f = variant == 0 ? 150 : 205;
    Buf b = voice(rng, len, v, [&](double t) { return f * (1 - 0.25 * t / len); }, [](double) { return 1.0; },
                  [&](double t) { return envAD(t, 0.012, 0.09); });
    return finish(b, 1.4f, 0.9, 0.1f, 0.05);
}

Buf actorDead(Rng& rng, bool male) {
    const double len = 1.4;
    // Scales all three formants together, as a shorter throat would; the pitch is set separately
    // by `top`, from which the cry falls by 45%.
    const double k = male ? 1.0 : 1.18;
    Voice v{800 * k, 1250 * k, 2600 * k, 0.1, male ? 0.25 : 0.2, male ? 0.35 : 0.25, 0};
    const double top = male ? 175 : 335;
    Buf b = voice(rng, len, v, [&](double t) { return glide(t, 0, 0.15, top * 0.9, top) - glide(t, 0.2, len, 0, top * 0.45); },
                  [&](double t) { return glide(t, 0.3, len, 1.0, 0.7); },
                  [&](double t) { return envASR(t, 0.03, 0.7, len); });
    return finish(b, 1.3f, 1.1, 0.16f, 0.2);
}

Buf breath(Rng& rng, bool male) {
    const double k = male ? 1.0 : 1.22;
    Buf out;
    auto puff = [&](double len, double f1, double f2) {
        // A breath share of 1.0 cancels the buzz and leaves only noise through the formants. The
        // constant 100 Hz pitch still matters, as it paces the noise puffs inside voice().
        Voice v{f1 * k, f2 * k, 2600 * k, 0.25, 1.0, 0.05, 0};
        // `t` stays within [0, len), so the sine is not negative and the fractional power is
        // defined.
        return voice(rng, len, v, [](double) { return 100.0; }, [](double) { return 1.0; },
                     [&](double t) { return static_cast<float>(std::pow(std::sin(kPi * t / len), 1.5)); });
    };
    mixInto(out, puff(0.9, 600, 1600), 0, 0.75f);
    // The second breath is longer, darker and louder, and starts 0.25 s after the first has ended.
    mixInto(out, puff(1.1, 500, 1300), samples(1.15), 1.0f);
    return finish(out, 0, 0.8, 0.08f, 0.05);
}

} // namespace synth
