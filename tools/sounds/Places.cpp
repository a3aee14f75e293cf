// The places' ambiences (the hall by day, by night and in the rain; the tombs), the tombs' odd
// noises, the success fanfare, the hall's tune and the story's theme.
#include "Bank.h"

namespace synth {
namespace {

// Equal temperament around note 69 at 440 Hz: 12 notes up doubles the frequency, so 81 is 880 Hz
// and 57 is 220 Hz.
double midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

/// A bed of wind: low-passed noise whose strength wanders; `take` seconds.
Buf wind(Rng& rng, double take, double corner, double gustRate) {
    const int n = samples(take);
    Buf out(n, 0.0f);
    Biquad low;
    low.lowpass(corner, 0.6);
    Wobble gust(rng, gustRate);
    // The wobble lies in [-1, 1], so the gust gain moves between 0.3 and 1 and the wind never dies
    // away completely.
    for (int i = 0; i < n; ++i) out[i] = low.run(rng.bipolar()) * (0.65f + 0.35f * gust.next());
    return out;
}

/// A looping bed from a take `fade` seconds longer than the loop.
Buf bed(Buf take, double loop) {
    // This filter starts from a zero state, so it has to run on the raw take; on a finished loop
    // it would treat the start differently from the end. Normalising only scales, so it can follow
    // the seam.
    removeDc(take);
    Buf out = seamlessLoop(take, samples(loop));
    normalize(out, 1.0f);
    return out;
}

Buf birdCall(Rng& rng) {
    // uni() stays below 1, so the cast yields 0, 1 or 2 with equal chance.
    const int kind = static_cast<int>(rng.uni() * 3);
    Buf out;
    if (kind == 0) {
        // A run of quick rising chirps.
        const int count = 3 + static_cast<int>(rng.uni() * 4);
        const double f = rng.range(2500, 4000);
        // Even the shortest gap of 80 ms is longer than the longest chirp of 50 ms, so the chirps
        // remain separate.
        const double gap = rng.range(0.08, 0.12);
        for (int k = 0; k < count; ++k) {
            const double len = rng.range(0.035, 0.05);
            Buf chirp = whistle(len, [&](double t) { return f * (1 + 0.5 * t / len); },
                                [&](double t) { return envASR(t, 0.005, 0.015, len); });
            mixInto(out, chirp, samples(gap * k));
        }
    } else if (kind == 1) {
        const double len = rng.range(0.4, 0.7);
        const double f = rng.range(2800, 3600);
        const double rate = rng.range(25, 35);
        const double depth = rng.range(300, 500);
        // A trill: the pitch swings up to 500 Hz either side of its centre, 25 to 35 times a
        // second.
        out = whistle(len, [&](double t) { return f + depth * std::sin(2 * kPi * rate * t); },
                      [&](double t) { return envASR(t, 0.03, 0.1, len); });
    } else {
        // Two notes, the second sliding down.
        const double f = rng.range(2200, 3000);
        Buf first = whistle(0.16, [&](double) { return f; }, [](double t) { return envASR(t, 0.02, 0.04, 0.16); });
        // Slides down by a quarter over its length, so 2800 Hz ends at 2100 Hz.
        Buf second = whistle(0.25, [&](double t) { return f * (1 - 0.25 * t / 0.25); },
                             [](double t) { return envASR(t, 0.02, 0.08, 0.25); });
        mixInto(out, first, 0);
        mixInto(out, second, samples(0.2));
    }
    return out;
}

/// A drop of water in a stone room: a quick rising "plip".
Buf waterDrop(Rng& rng) {
    const double f = rng.range(1200, 2200);
    // The pitch climbs 60% in the first 30 ms and then holds, 2000 Hz becoming 3200 Hz. The
    // envelope decays within about the same time, so the rise is most of what is heard.
    return whistle(0.12, [&](double t) { return f * (1 + 0.6 * std::min(1.0, t / 0.03)); },
                   [](double t) { return envAD(t, 0.001, 0.025); });
}

/// A brass-like note: a bright saw whose filter opens with the envelope.
Buf brass(double freq, double len) {
    // The additional 0.1 s holds the release, so the note keeps its full level for `len` and falls
    // just after it.
    const int n = samples(len + 0.1);
    Buf out(n, 0.0f);
    Biquad lp;
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const float env = envASR(t, 0.03, 0.08, len + 0.1);
        // Vibrato starts only after 0.12 s, which leaves short notes practically straight.
        const double vib = t > 0.12 ? 1 + 0.006 * std::sin(2 * kPi * 5.5 * t) : 1.0;
        phase += freq * vib / kRate;
        phase -= std::floor(phase);
        // The cutoff follows the envelope from 1.2 to 6.2 times the note's frequency, so louder is
        // also brighter. Retuning each sample changes only the coefficients; the filter's memory
        // carries on.
        lp.lowpass(freq * (1.2 + 5 * env), 0.9);
        out[i] = lp.run(static_cast<float>(2 * phase - 1)) * env;
    }
    return out;
}

/// A soft pad chord: two slightly detuned saws per note through a dark filter.
Buf pad(Rng& rng, const std::vector<int>& notes, double len) {
    const int n = samples(len);
    Buf out(n, 0.0f);
    for (int note : notes) {
        const double f = midi(note);
        // Random starting phases keep the saws of a chord from lining up into one sharp edge.
        double p1 = rng.uni(), p2 = rng.uni();
        Biquad lp;
        lp.lowpass(900, 0.7);
        for (int i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / kRate;
            // The two saws sit 0.3% above and below the note, so they beat slowly: at 220 Hz,
            // about 1.3 times a second.
            p1 += f * 1.003 / kRate;
            p2 += f * 0.997 / kRate;
            p1 -= std::floor(p1);
            p2 -= std::floor(p2);
            // This is the mean of two saws, (2 * p1 - 1 + 2 * p2 - 1) / 2, and so stays within
            // [-1, 1].
            const float saw = static_cast<float>(p1 + p2 - 1);
            out[i] += lp.run(saw) * envASR(t, 0.9, 0.9, len) * 0.3f;
        }
    }
    return out;
}

/// A soft flute-like lead: a sine with a little second harmonic and breath.
Buf lead(Rng& rng, double freq, double len) {
    const int n = samples(len);
    Buf out(n, 0.0f);
    Biquad breathBand;
    // The breath noise is centred on the second harmonic, so it seems to belong to the note.
    breathBand.bandpass(freq * 2, 4);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The vibrato deepens over the first 0.4 s, so each note begins steady.
        const double vib = 1 + 0.005 * std::sin(2 * kPi * 5 * t) * std::min(1.0, t / 0.4);
        phase += freq * vib / kRate;
        phase -= std::floor(phase);
        const double tone = std::sin(2 * kPi * phase) + 0.2 * std::sin(4 * kPi * phase);
        out[i] = static_cast<float>(tone + 0.3 * breathBand.run(rng.bipolar())) * envASR(t, 0.08, 0.25, len);
    }
    return out;
}

} // namespace

Buf birdsLoop(Rng& rng) {
    const double loop = 12;
    // The 0.6 s beyond the loop is the cross-fade that bed() uses up. bed() returns a peak of 1,
    // so the factor on the next line is the wind's actual peak.
    Buf out = bed(wind(rng, loop + 0.6, 500, 0.4), loop);
    for (float& s : out) s *= 0.12f;
    Buf leaves = bed(wind(rng, loop + 0.6, 6000, 0.3), loop);
    Biquad high;
    high.highpass(3500, 0.7);
    for (size_t i = 0; i < out.size(); ++i) out[i] += high.run(leaves[i]) * 0.06f;
    for (int k = 0; k < 16; ++k) {
        // A call that starts near the end wraps round to the beginning instead of being cut off.
        mixCircular(out, birdCall(rng), samples(rng.range(0, loop)), static_cast<float>(rng.range(0.25, 1.0)));
    }
    return out;
}

Buf nightLoop(Rng& rng) {
    const double loop = 12;
    Buf out = bed(wind(rng, loop + 0.6, 350, 0.25), loop);
    for (float& s : out) s *= 0.1f;
    // Crickets whose chirp periods divide the loop, so the rhythm runs on across the seam.
    const double carriers[3] = {4200, 4600, 3800};
    // The loop holds 24, 20 and 16 of these periods exactly; a new period or loop length must keep
    // the division whole.
    const double periods[3] = {0.5, 0.6, 0.75};
    const int pulses[3] = {3, 4, 3};
    const float gains[3] = {0.55f, 0.4f, 0.3f};
    for (int c = 0; c < 3; ++c) {
        const double offset = rng.range(0, periods[c]);
        // Runs for exactly one loop from a random offset. The small margin stops accumulated
        // rounding from adding one more chirp, which would wrap onto the first.
        for (double at = offset; at < loop + offset - 1e-6; at += periods[c]) {
            const float chirpGain = gains[c] * static_cast<float>(rng.range(0.8, 1.0));
            for (int p = 0; p < pulses[c]; ++p) {
                Buf pulse = whistle(0.014, [&](double) { return carriers[c]; },
                                    [](double t) { return envASR(t, 0.004, 0.004, 0.014); });
                mixCircular(out, pulse, samples(at + 0.026 * p), chirpGain);
            }
        }
    }
    // A toad croaks now and then, and an owl far off.
    for (int k = 0; k < 3; ++k) {
        const double at = rng.range(0, loop);
        for (int c = 0; c < 2; ++c) {
            Voice v{420, 1100, 2300, 0.15, 0.2, 0.8, 0};
            Buf croak = voice(rng, 0.14, v, [](double) { return 115.0; }, [](double) { return 1.0; },
                              [](double t) { return envASR(t, 0.01, 0.05, 0.14); });
            // The level of voice() varies with its formants; after this, 0.25 is the croak's true
            // peak.
            normalize(croak, 1.0f);
            mixCircular(out, croak, samples(at + 0.22 * c), 0.25f);
        }
    }
    const double owlAt = rng.range(0, loop);
    for (int h = 0; h < 2; ++h) {
        const double len = h == 0 ? 0.3 : 0.55;
        Buf hoot = whistle(len, [&](double t) { return 390 - 20 * t; }, [&](double t) { return envASR(t, 0.06, 0.15, len); });
        // The second hoot starts 0.45 s after the first, which lasts 0.3 s, leaving a short rest.
        mixCircular(out, hoot, samples(owlAt + 0.45 * h), 0.2f);
    }
    return out;
}

Buf rainLoop(Rng& rng) {
    const double loop = 10;
    const int n = samples(loop + 0.6);
    Buf take(n, 0.0f);
    Biquad low, high, rumble;
    low.lowpass(5000, 0.7);
    high.highpass(400, 0.7);
    rumble.lowpass(250, 0.7);
    Wobble swell(rng, 0.2);
    for (int i = 0; i < n; ++i) {
        const float x = rng.bipolar();
        // Chaining the low-pass and high-pass leaves a hiss between about 400 and 5000 Hz. The
        // rumble draws its own noise, so it moves independently of the hiss.
        take[i] = (high.run(low.run(x)) * 0.8f + rumble.run(rng.bipolar()) * 1.2f) * (0.85f + 0.15f * swell.next());
    }
    Buf out = bed(take, loop);
    for (float& s : out) s *= 0.5f;
    // Seventy drops a second for ten seconds. The second factor is the loop's length and must be
    // changed along with it.
    for (int k = 0; k < 70 * 10; ++k) {
        Buf drop = noiseBurst(rng, 0.012, rng.range(1500, 7000), 3, 0.0002, rng.range(0.0012, 0.003));
        mixCircular(out, drop, samples(rng.range(0, loop)), static_cast<float>(rng.range(0.1, 0.6)));
    }
    for (int k = 0; k < 25; ++k) {
        const double f = rng.range(1800, 3500);
        Buf plink = whistle(0.06, [&](double t) { return f * (1 - 0.1 * t / 0.06); }, [](double t) { return envAD(t, 0.0005, 0.015); });
        mixCircular(out, plink, samples(rng.range(0, loop)), static_cast<float>(rng.range(0.1, 0.3)));
    }
    return out;
}

Buf tombLoop(Rng& rng) {
    const double loop = 14;
    // The drone's partials do not all complete whole cycles in 14 s, so the 0.8 s cross-fade is
    // what hides their jump at the seam.
    const double take = loop + 0.8;
    const int n = samples(take);
    Buf drone(n, 0.0f);
    // The first two partials are 0.35 Hz apart and beat about once every three seconds, which
    // makes the drone breathe.
    const double freqs[4] = {55, 55.35, 82.4, 110.3};
    const float amps[4] = {1.0f, 0.8f, 0.45f, 0.3f};
    Wobble w0(rng, 0.15), w1(rng, 0.2);
    Biquad airBand;
    Wobble airSweep(rng, 0.1);
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double s = 0;
        for (int k = 0; k < 4; ++k) s += amps[k] * std::sin(2 * kPi * freqs[k] * t);
        // Retuned for every sample, sweeping the air noise between 240 and 500 Hz.
        airBand.bandpass(370 + 130 * airSweep.next(), 3);
        drone[i] = static_cast<float>(s * (0.8 + 0.2 * w0.next())) * 0.25f + airBand.run(rng.bipolar()) * 0.5f * (0.7f + 0.3f * w1.next());
    }
    Buf out = bed(drone, loop);
    for (float& s : out) s *= 0.6f;
    // Drops of water echoing in the crypt.
    Buf drops(out.size(), 0.0f);
    // A drop lasts 0.12 s; starting each at least 0.2 s before the end means mixInto() never
    // lengthens this buffer.
    for (int k = 0; k < 6; ++k) mixInto(drops, waterDrop(rng), samples(rng.range(0, loop - 0.2)), static_cast<float>(rng.range(0.3, 0.7)));
    // The reverb runs 1.5 s past the loop's end, and the circular mix folds that tail onto the
    // start, so echoes carry across the seam.
    mixCircular(out, reverb(drops, 1.8, 0.55f, 1.5), 0);
    return out;
}

Buf tombMoan(Rng& rng) {
    const double len = 3.2;
    Voice v{380, 800, 2400, 0.1, 0.6, 0.1, 0};
    Buf moan = voice(rng, len, v, [&](double t) { return 175 + 35 * std::sin(kPi * t / len) - 25 * std::sin(2 * kPi * 0.6 * t); },
                     [&](double t) { return 1.0 + 0.15 * std::sin(kPi * t / len); },
                     [&](double t) { return envASR(t, 0.9, 1.2, len); });
    normalize(moan, 1.0f);
    Buf gust = wind(rng, len, 600, 0.8);
    // Both layers are brought to a peak of 1 first, so 0.35 is the real proportion of wind to
    // moan. They share `len` and so have equal sample counts.
    normalize(gust, 1.0f);
    for (size_t i = 0; i < moan.size(); ++i) moan[i] += gust[i] * 0.35f * envASR(static_cast<double>(i) / kRate, 0.6, 1.0, len);
    Buf out = reverb(moan, 1.9, 0.5f, 1.5);
    fadeOut(out, 0.4);
    return out;
}

Buf tombRumble(Rng& rng) {
    // A slab grinds over stone somewhere above, then grit trickles down.
    const double len = 1.6;
    const int n = samples(len);
    Buf grind(n, 0.0f);
    Biquad low, body;
    low.lowpass(320, 0.8);
    body.bandpass(140, 1.5);
    Wobble rate(rng, 6);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        phase += (20 + 8 * rate.next()) / kRate;
        // The slab sticks and slips: for 35% of each cycle the noise is at full strength, then it
        // drops to 0.45. The rate wanders between 12 and 28 cycles a second.
        const double slip = phase - std::floor(phase) < 0.35 ? 1.0 : 0.45;
        phase -= std::floor(phase);
        grind[i] = (low.run(rng.bipolar()) * 1.4f + body.run(rng.bipolar()) * 0.8f) * static_cast<float>(slip) * envASR(t, 0.3, 0.5, len);
    }
    Buf out;
    mixInto(out, grind, 0);
    // The thud lands 0.2 s before the grinding stops.
    mixInto(out, thump(0.6, 70, 40, 0.05, 0.25), samples(len - 0.2), 0.8f);
    for (int k = 0; k < 10; ++k) {
        Buf pebble = noiseBurst(rng, 0.03, rng.range(1800, 4200), 3, 0.0003, 0.004);
        // The grit falls from 0.1 to 1.1 s after the grinding has ended.
        mixInto(out, pebble, samples(len + rng.range(0.1, 1.1)), static_cast<float>(rng.range(0.15, 0.4)));
    }
    normalize(out, 1.0f);
    out = reverb(out, 1.9, 0.45f, 1.2);
    fadeOut(out, 0.4);
    return out;
}

Buf successFanfare(Rng& rng) {
    Buf out;
    const int notes[4] = {67, 72, 76, 79};
    // Three short rising notes, 0.13 s apart; the held chord below enters at 0.39 s, exactly where
    // a fourth would fall.
    for (int k = 0; k < 3; ++k) mixInto(out, brass(midi(notes[k]), 0.12), samples(0.13 * k), 0.8f);
    mixInto(out, brass(midi(79), 0.75), samples(0.39), 1.0f);
    mixInto(out, brass(midi(72), 0.75), samples(0.39), 0.45f);
    mixInto(out, brass(midi(76), 0.75), samples(0.39), 0.45f);
    mixInto(out, pluck(rng, midi(91), 0.6, 0.8), samples(0.39), 0.25f);
    out = reverb(out, 1.3, 0.25f, 0.6);
    fadeOut(out, 0.2);
    return out;
}

Buf hallTune(Rng& rng) {
    // A quiet tune on a plucked string over a low drone, for the hall.
    const int melody[16] = {62, 65, 69, 72, 69, 67, 65, 64, 62, 57, 62, 65, 64, 60, 62, 62};
    const double beat = 0.5;
    Buf out;
    for (int k = 0; k < 16; ++k) {
        // Each pluck rings for longer than the half-second beat, so neighbours overlap; the last
        // is given 2 s to die away.
        const double len = k == 15 ? 2.0 : 1.2;
        mixInto(out, pluck(rng, midi(melody[k]), len, 0.5), samples(beat * k), k % 4 == 0 ? 1.0f : 0.8f);
    }
    // The drone is a low fifth lasting 9 s, one second past the sixteen beats.
    mixInto(out, pad(rng, {50, 57}, beat * 16 + 1.0), 0, 0.8f);
    out = reverb(out, 1.3, 0.25f, 0.8);
    fadeOut(out, 0.6);
    return out;
}

Buf storyTheme(Rng& rng) {
    // Eight bars at one beat a second in A minor: the pad alone, then an arpeggio, then the tune.
    const std::vector<std::vector<int>> chords = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {52, 56, 59},
                                                  {57, 60, 64}, {53, 57, 60}, {50, 53, 57}, {52, 56, 59}};
    const double bar = 4;
    Buf out;
    for (size_t b = 0; b < chords.size(); ++b) {
        const double at = bar * b;
        // Starting 0.4 s early and lasting 0.8 s beyond the bar lets each pad cross-fade with its
        // neighbour. The first one starts at 0 because mixInto() ignores a negative offset, which
        // would lose the chord.
        mixInto(out, pad(rng, chords[b], bar + 0.8), samples(at - (b > 0 ? 0.4 : 0)), 0.9f);
        mixInto(out, pluck(rng, midi(chords[b][0] - 12), 3.5, 0.3), samples(at), 0.6f);
        if (b >= 2) {
            for (int e = 0; e < 8; ++e) {
                // The arpeggio climbs the chord, repeats it an octave higher, then returns to the
                // bottom two notes: 57, 60, 64, 69, 72, 76, 57, 60 for the first chord's shape.
                const int note = chords[b][e % 3] + (e >= 3 && e < 6 ? 12 : 0);
                mixInto(out, pluck(rng, midi(note), 1.0, 0.6), samples(at + 0.5 * e), 0.35f);
            }
        }
        if (b >= 4) mixInto(out, thump(0.8, 90, 45, 0.03, 0.25), samples(at), 0.5f);
    }
    // The tune over the last four bars: note, start beat, beats held.
    struct Note { int note; double start; double beats; };
    // At one beat a second, start beats serve directly as seconds; beat 16 is the start of the
    // fifth bar.
    const Note tune[] = {{69, 16, 1}, {72, 17, 1}, {71, 18, 1}, {69, 19, 1}, {65, 20, 1}, {69, 21, 1}, {67, 22, 1},
                         {65, 23, 1}, {62, 24, 1}, {65, 25, 1}, {64, 26, 1}, {62, 27, 1}, {64, 28, 1}, {68, 29, 1},
                         {71, 30, 0.8}, {76, 30.8, 2.8}};
    // The 0.2 s added to each note lets its release overlap the next attack, so the tune sounds
    // joined.
    for (const Note& n : tune) mixInto(out, lead(rng, midi(n.note), n.beats + 0.2), samples(n.start), 0.32f);
    // Fixes the length at 32 s of bars plus 1.5 s, whatever the notes reached; the reverb then
    // adds 0.5 s, for 34 s in all.
    out.resize(samples(bar * chords.size() + 1.5), 0.0f);
    out = reverb(out, 1.5, 0.3f, 0.5);
    fadeIn(out, 1.5);
    fadeOut(out, 3.0);
    return out;
}

} // namespace synth
