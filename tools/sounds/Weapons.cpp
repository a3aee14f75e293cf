// Guns, the rotary gun, the small mechanisms of the hall and the chests, and footsteps on stone.
#include "Bank.h"

namespace synth {
namespace {

/// Sum of sine partials with their own decays: the ring of small metal parts and bells.
Buf ring(double seconds, const std::vector<double>& freqs, const std::vector<double>& decays,
         const std::vector<double>& gains) {
    const int n = samples(seconds);
    Buf out(n, 0.0f);
    for (size_t k = 0; k < freqs.size(); ++k) {
        for (int i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / kRate;
            out[i] += static_cast<float>(gains[k] * std::sin(2 * kPi * freqs[k] * t) * std::exp(-t / decays[k]));
        }
    }
    return out;
}

/// One gunshot: a crack, the body of the blast, a falling thump and a noisy tail. `size` scales
/// from a light rotary round (0.6) to the shotgun (1.6).
Buf shot(Rng& rng, double size) {
    const double length = 0.25 + 0.3 * size;
    Buf out(samples(length), 0.0f);
    Buf crack = noiseBurst(rng, 0.05, 3500 / std::sqrt(size), 0.7, 0.0004, 0.004 * size);
    Buf body = noiseBurst(rng, length, 1100 / size, 0.6, 0.001, 0.035 * size);
    Buf boom = thump(length, 170 / std::sqrt(size), 48 / std::sqrt(size), 0.012 * size, 0.05 * size);
    Biquad low;
    low.lowpass(700 / size, 0.7);
    Buf tail(out.size());
    for (size_t i = 0; i < tail.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        tail[i] = low.run(rng.bipolar()) * envAD(t, 0.004, 0.12 * size);
    }
    mixInto(out, crack, 0, 1.0f);
    mixInto(out, body, 0, 1.6f);
    mixInto(out, boom, 0, 0.9f);
    mixInto(out, tail, 0, 0.9f);
    normalize(out, 1.0f);
    drive(out, 2.2f);
    return out;
}

/// A short metallic tick of a gun's action or a lock.
Buf tick(Rng& rng, double freq, double decay) {
    Buf click = noiseBurst(rng, 0.06, freq, 4, 0.0003, decay);
    Buf tone = ring(0.06, {freq * 0.83, freq * 1.71}, {decay * 3, decay * 1.5}, {0.25, 0.12});
    mixInto(click, tone, 0);
    return click;
}

} // namespace

Buf pistolShot(Rng& rng) {
    Buf s = shot(rng, 1.0);
    Buf out = reverb(s, 1.0, 0.18f, 0.25);
    fadeOut(out, 0.08);
    return out;
}

Buf rifleLoop(Rng& rng) {
    // Six rounds a turn at ten a second: the loop plays as long as the trigger is held.
    const int loop = samples(0.6);
    Buf take(loop, 0.0f);
    for (int k = 0; k < 6; ++k) {
        Buf s = shot(rng, rng.range(0.85, 0.95));
        Buf bolt = tick(rng, 2600, 0.006);
        mixInto(s, bolt, samples(0.045), 0.25f);
        s = reverb(s, 1.0, 0.16f, 0.2);
        mixCircular(take, s, samples(0.1 * k + rng.range(-0.003, 0.003)), static_cast<float>(rng.range(0.85, 1.0)));
    }
    return take;
}

Buf shotgunShot(Rng& rng) {
    Buf out = reverb(shot(rng, 1.6), 1.3, 0.22f, 0.3);
    // The pump: back and forward.
    Buf back = tick(rng, 1800, 0.012);
    mixInto(back, noiseBurst(rng, 0.08, 600, 1, 0.002, 0.02), 0, 0.6f);
    Buf forward = tick(rng, 2300, 0.01);
    mixInto(forward, thump(0.08, 260, 160, 0.01, 0.02), 0, 0.4f);
    mixInto(out, back, samples(0.62), 0.3f);
    mixInto(out, forward, samples(0.74), 0.35f);
    fadeOut(out, 0.05);
    return out;
}

Buf rotaryGunLoop(Rng& rng) {
    // Twenty rounds a second over the whine of the spinning barrels; 0.6 s holds whole turns
    // of the motor (110 Hz) and of the barrel flutter (20 Hz), so the loop has no seam.
    const int loop = samples(0.6);
    Buf take(loop, 0.0f);
    for (int k = 0; k < 12; ++k) {
        Buf s = reverb(shot(rng, rng.range(0.55, 0.65)), 0.8, 0.12f, 0.12);
        mixCircular(take, s, samples(0.05 * k + rng.range(-0.002, 0.002)), static_cast<float>(rng.range(0.7, 0.85)));
    }
    Biquad whine;
    whine.bandpass(900, 1.5);
    Buf motor(loop);
    for (int i = 0; i < loop * 3; ++i) {  // run the filter in before keeping a turn
        const double t = static_cast<double>(i % loop) / kRate;
        double saw = 0;
        for (int h = 1; h <= 12; ++h) saw += std::sin(2 * kPi * 110 * h * t) / h;
        const double flutter = 0.75 + 0.25 * std::sin(2 * kPi * 20 * t);
        const float y = whine.run(static_cast<float>(saw * flutter));
        if (i >= loop * 2) motor[i % loop] = y;
    }
    normalize(motor, 1.0f);
    mixInto(take, motor, 0, 0.18f);
    return take;
}

Buf buttonClick(Rng& rng) {
    Buf out = noiseBurst(rng, 0.07, 4200, 2, 0.0002, 0.0018);
    mixInto(out, ring(0.07, {1850, 3700}, {0.012, 0.005}, {0.5, 0.15}), 0);
    fadeOut(out, 0.01);
    return out;
}

Buf pickUp(Rng& rng) {
    // A clack of metal in the hand and a short bright chime.
    Buf out = tick(rng, 2500, 0.01);
    for (float& s : out) s *= 0.8f;
    Buf first = ring(0.4, {1320, 1320 * 2.76, 1320 * 5.4}, {0.18, 0.07, 0.03}, {0.5, 0.2, 0.1});
    Buf second = ring(0.35, {1760, 1760 * 2.76, 1760 * 5.4}, {0.2, 0.08, 0.03}, {0.5, 0.2, 0.1});
    mixInto(out, first, samples(0.01), 0.7f);
    mixInto(out, second, samples(0.08), 0.7f);
    out = reverb(out, 0.8, 0.15f, 0.1);
    fadeOut(out, 0.05);
    return out;
}

Buf unlockClick(Rng& rng) {
    Buf out;
    mixInto(out, tick(rng, 3400, 0.008), 0, 0.9f);
    mixInto(out, tick(rng, 2900, 0.01), samples(0.11), 1.0f);
    Buf bolt = noiseBurst(rng, 0.15, 500, 1.2, 0.002, 0.03);
    mixInto(bolt, thump(0.15, 240, 130, 0.02, 0.04), 0, 0.8f);
    mixInto(out, bolt, samples(0.2), 0.9f);
    out = reverb(out, 1.0, 0.2f, 0.2);
    fadeOut(out, 0.05);
    return out;
}

Buf openChest(Rng& rng) {
    // A hinge creaks (stick and slip: a pulse train of varying rate through the wood's
    // resonances), the lid drops open, and a glint of what is inside.
    const double creakLength = 0.6;
    const int n = samples(creakLength);
    Buf creak(n, 0.0f);
    Biquad w1, w2, w3;
    w1.bandpass(480, 9);
    w2.bandpass(1150, 9);
    w3.bandpass(2350, 8);
    Wobble wobble(rng, 12);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double rate = 45 + 30 * std::sin(kPi * t / creakLength) + 12 * wobble.next();
        phase += rate / kRate;
        float impulse = 0;
        if (phase >= 1) {
            phase -= 1;
            impulse = 1;
        }
        const float x = impulse + 0.05f * rng.bipolar();
        creak[i] = (w1.run(x) + w2.run(x) * 0.8f + w3.run(x) * 0.4f) * envASR(t, 0.05, 0.15, creakLength);
    }
    Buf out;
    mixInto(out, creak, 0, 1.0f);
    Buf lid = thump(0.3, 120, 60, 0.02, 0.08);
    mixInto(lid, noiseBurst(rng, 0.3, 320, 0.9, 0.002, 0.05), 0, 0.8f);
    mixInto(out, lid, samples(0.62), 0.9f);
    for (int k = 0; k < 4; ++k) {
        const double f = 2200 * std::pow(1.26, k);
        mixInto(out, ring(0.3, {f, f * 2.1}, {0.12, 0.05}, {0.2, 0.06}), samples(0.78 + 0.06 * k));
    }
    out = reverb(out, 1.2, 0.2f, 0.3);
    fadeOut(out, 0.08);
    return out;
}

Buf footstep(Rng& rng, bool heavy, int variant) {
    const double v = 1 + 0.06 * (variant - 1.5) + rng.range(-0.03, 0.03);
    Buf out;
    if (heavy) {
        mixInto(out, thump(0.25, 95 * v, 55 * v, 0.01, 0.035), 0, 1.0f);
        mixInto(out, noiseBurst(rng, 0.25, 700 * v, 0.8, 0.002, 0.02), 0, 1.1f);
        mixInto(out, noiseBurst(rng, 0.25, 3200 * v, 0.7, 0.006, 0.035), 0, 0.15f);
        // The sole rolls onto the toe a moment after the heel.
        mixInto(out, noiseBurst(rng, 0.15, 900 * v, 0.8, 0.002, 0.015), samples(rng.range(0.035, 0.055)), 0.45f);
    } else {
        mixInto(out, thump(0.2, 150 * v, 85 * v, 0.008, 0.02), 0, 0.45f);
        mixInto(out, noiseBurst(rng, 0.2, 2300 * v, 2, 0.0005, 0.008), 0, 1.0f);
        mixInto(out, noiseBurst(rng, 0.2, 1500 * v, 0.8, 0.004, 0.03), 0, 0.3f);
        mixInto(out, noiseBurst(rng, 0.1, 2600 * v, 2, 0.0005, 0.005), samples(rng.range(0.025, 0.04)), 0.35f);
    }
    out = reverb(out, 0.9, 0.12f, 0.12);
    fadeOut(out, 0.04);
    return out;
}

} // namespace synth
