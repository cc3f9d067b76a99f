/*
 * Synthesises sounds sample by sample as doubles and packs them into WAV bytes. A sound is built
 * by adding layers (notes, partials, knocks, filtered noise) into one Signal, which is scaled to a
 * fixed peak at the end because the sum of the layers has no set limit. The table pairs file names
 * with the functions that make them, and encodeWav turns a finished Signal into bytes. Random
 * values come from one seeded generator per sound, so adding, dropping or reordering a draw
 * changes what follows it in that sound.
 */
#include "sounds.h"

#include <algorithm>
#include <cmath>

#include "detmath.h"

namespace assets {

namespace {

// Works from the sample index instead of a running phase, so it needs no state and starts at 0
// when n is 0. Only the fraction of a turn reaches dsin, which keeps its argument below 2 pi
// however long the sound is.
double sineAt(double freq, long n) {
    double phase = freq * double(n) / kSampleRate;
    phase -= std::floor(phase);
    return dsin(2.0 * kPi * phase);
}

// Equal temperament: the constant is ln 2, so 12 notes double the frequency. Note 69 gives 440 Hz
// and note 81 gives 880 Hz.
double midiFreq(int note) { return 440.0 * dexp((note - 69) / 12.0 * 0.69314718055994530942); }

// Scales the signal so that its largest magnitude is peak.
void normalise(Signal& s, double peak) {
    double m = 0;
    for (double v : s) m = std::max(m, std::fabs(v));
    // A silent signal is left as it is, which avoids dividing by zero.
    if (m > 0)
        for (double& v : s) v *= peak / m;
}

struct Voice {
    double attack;     // seconds
    double decay;      // time constant while held, seconds
    double release;    // time constant after the note ends, seconds
    // Amplitude of the note's own frequency, then of 2, 3 and 4 times it.
    double harmonics[4];
};

// Adds one note into a looping buffer: samples past the end wrap to the start,
// so the loop point needs no fade.
void addNote(Signal& loop, long start, double beats, double beatSamples, int note, double gain, const Voice& v) {
    const double freq = midiFreq(note);
    const long held = long(beats * beatSamples);
    // The tail lasts six release constants, by when the release factor is down to e^-6, about
    // 0.0025, so the cut is hardly heard.
    const long total = held + long(v.release * 6.0 * kSampleRate);
    for (long i = 0; i < total; ++i) {
        const double t = double(i) / kSampleRate;
        // A linear rise times a decay that also runs from the start. The release factor below
        // begins at 1, so the envelope has no jump when the note ends.
        double env = std::min(1.0, t / v.attack) * dexp(-t / v.decay);
        if (i > held) env *= dexp(-double(i - held) / kSampleRate / v.release);
        double x = 0;
        for (int h = 0; h < 4; ++h)
            if (v.harmonics[h] != 0) x += v.harmonics[h] * sineAt(freq * (h + 1), i);
        loop[size_t((start + i) % long(loop.size()))] += gain * env * x;
    }
}

struct Note {
    int midi;
    double beats;
};

}  // namespace

Signal synthMusic() {
    const double beatSamples = kSampleRate * 0.5;  // 120 beats a minute
    const int bars = 8;
    // 8 bars of 4 beats at 11025 samples a beat: 352800 samples, 16 seconds.
    Signal loop(size_t(bars * 4 * beatSamples), 0.0);
    const Voice pad = {0.08, 3.0, 0.25, {1.0, 0.25, 0.1, 0}};
    const Voice bass = {0.01, 0.6, 0.1, {1.0, 0.5, 0.2, 0.1}};
    const Voice pluck = {0.005, 0.25, 0.08, {1.0, 0.35, 0.15, 0.05}};
    const Voice bell = {0.01, 0.7, 0.15, {1.0, 0.2, 0.3, 0.05}};
    // C, Am, F, G, C, Am, Dm, G: three chord notes each, the root first.
    const int chords[bars][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62},
                                 {60, 64, 67}, {57, 60, 64}, {50, 53, 57}, {55, 59, 62}};
    for (int bar = 0; bar < bars; ++bar) {
        const long barStart = long(bar * 4 * beatSamples);
        // Held for 3.8 of 4 beats, with a tail of 1.5 seconds that overlaps the next bar; the last
        // bar's tail wraps into the first.
        for (int k = 0; k < 3; ++k) addNote(loop, barStart, 3.8, beatSamples, chords[bar][k], 0.07, pad);
        addNote(loop, barStart, 1.8, beatSamples, chords[bar][0] - 12, 0.2, bass);
        // The bass is an octave below the chord's root; on the third beat it moves up 7 semitones,
        // a fifth. For C that is 48, then 55.
        addNote(loop, barStart + long(2 * beatSamples), 1.8, beatSamples, chords[bar][0] - 12 + 7, 0.16, bass);
        const int arp[8] = {0, 1, 2, 1, 0, 1, 2, 1};
        for (int e = 0; e < 8; ++e)
            addNote(loop, barStart + long(e * beatSamples / 2), 0.4, beatSamples, chords[bar][arp[e]] + 12, 0.05, pluck);
    }
    // Each line adds up to 4 beats and sits over the chord of the same bar. The total must stay at
    // 32 beats, or the tune no longer fits the loop.
    const Note melody[] = {
        {76, 1}, {74, 0.5}, {72, 0.5}, {76, 1}, {79, 1},      // C
        {81, 1.5}, {79, 0.5}, {76, 2},                        // Am
        {77, 1}, {81, 1}, {79, 1}, {77, 1},                   // F
        {76, 1}, {74, 1}, {74, 2},                            // G
        {76, 1}, {79, 1}, {84, 1}, {83, 0.5}, {81, 0.5},      // C
        {81, 1.5}, {79, 0.5}, {81, 1}, {84, 1},               // Am
        {86, 1}, {84, 1}, {81, 1}, {77, 1},                   // Dm
        {79, 1.5}, {77, 0.5}, {74, 1}, {71, 1},               // G, leading back to the start
    };
    double beat = 0;
    for (const Note& n : melody) {
        addNote(loop, long(beat * beatSamples), n.beats * 0.9, beatSamples, n.midi, 0.16, bell);
        beat += n.beats;
    }
    normalise(loop, 0.8);
    return loop;
}

Signal synthEngine() {
    // One second holds a whole number of periods of every partial (all whole hertz).
    Signal s(kSampleRate, 0.0);
    Rng rng{201};
    struct Partial { double freq, amp, phase; };
    std::vector<Partial> partials;
    // Multiples of 40 Hz up to 960 Hz, weaker as k grows: 0.83 for k = 1, about 0.05 for k = 24.
    for (int k = 1; k <= 24; ++k) partials.push_back({40.0 * k, 1.0 / (k * 0.9 + 0.3), uniform(rng)});
    partials.push_back({20.0, 0.5, 0.0});  // half-order rumble of a four-stroke
    // Weak partials 7 Hz apart add a rough noise that still loops, which plain random samples
    // would not. The braces evaluate left to right, so the amplitude is drawn before the phase.
    for (int f = 300; f <= 1500; f += 7) partials.push_back({double(f), 0.02 * uniform(rng), uniform(rng)});
    for (long n = 0; n < long(s.size()); ++n) {
        double x = 0;
        for (const Partial& p : partials) {
            double phase = p.freq * double(n) / kSampleRate + p.phase;
            phase -= std::floor(phase);
            x += p.amp * dsin(2.0 * kPi * phase);
        }
        // The 10 Hz swell between 0.85 and 1.15 also fits the second a whole number of times, so
        // the loop stays closed.
        s[size_t(n)] = x * (1.0 + 0.15 * sineAt(10.0, n));
    }
    normalise(s, 0.6);
    return s;
}

namespace {

// Two-pole resonator: rings at freq, bandwidth set by the pole radius.
struct Resonator {
    // y1 and y2 are the last two outputs, the newest first.
    double a1, a2, y1 = 0, y2 = 0;
};

// The radius must stay below 1 for the ringing to die away. At 0.995 it falls to 1/e in about 200
// samples, 9 ms.
Resonator makeResonator(double freq, double radius) {
    return {2.0 * radius * dcos(2.0 * kPi * freq / kSampleRate), -radius * radius};
}

double step(Resonator& r, double x) {
    const double y = x + r.a1 * r.y1 + r.a2 * r.y2;
    r.y2 = r.y1;
    r.y1 = y;
    return y;
}

// Stops at the end of the signal instead of wrapping as addNote does. It takes one random value
// per sample, so each knock gets a different click.
void addKnock(Signal& s, long start, double pitch, Rng& rng) {
    for (long i = 0; i < long(0.25 * kSampleRate) && start + i < long(s.size()); ++i) {
        const double t = double(i) / kSampleRate;
        const double body = dexp(-t / 0.045) * sineAt(pitch, i);
        // 5.6 is not a whole multiple, so the ping sounds like struck material and not like an
        // overtone of the body.
        const double ping = 0.5 * dexp(-t / 0.03) * sineAt(pitch * 5.6, i);
        const double click = dexp(-t / 0.004) * uniform(rng, -1, 1);
        s[size_t(start + i)] += 0.8 * (body + ping + click);
    }
}

void fadeEdges(Signal& s, double fadeIn, double fadeOut) {
    const long in = long(fadeIn * kSampleRate), out = long(fadeOut * kSampleRate);
    const long n = long(s.size());
    for (long i = 0; i < in && i < n; ++i) s[size_t(i)] *= double(i) / in;
    for (long i = 0; i < out && i < n; ++i) s[size_t(n - 1 - i)] *= double(i) / out;
}

}  // namespace

Signal synthConstruction() {
    Signal s(size_t(1.35 * kSampleRate), 0.0);
    Rng rng{301};
    addKnock(s, 0, 180.0, rng);
    addKnock(s, long(0.2 * kSampleRate), 175.0, rng);
    addKnock(s, long(0.4 * kSampleRate), 185.0, rng);
    // Saw: two strokes of filtered noise with the teeth's buzz.
    Resonator low = makeResonator(2300.0, 0.97), high = makeResonator(4100.0, 0.96);
    // The third knock ends at 0.65 s, just before the saw starts.
    const long sawStart = long(0.68 * kSampleRate);
    const double stroke = 0.3;
    for (long i = 0; sawStart + i < long(s.size()); ++i) {
        const double t = double(i) / kSampleRate;
        // Time within the current stroke: t = 0.4 gives 0.1. The half sine below is zero at both
        // ends of a stroke, which hides the change of tooth rate between the two.
        const double inStroke = t - stroke * std::floor(t / stroke);
        const double env = t < 2 * stroke ? dsin(kPi * inStroke / stroke) : 0.0;
        const double teeth = 0.6 + 0.4 * sineAt(t < stroke ? 95.0 : 80.0, i);
        const double noise = uniform(rng, -1, 1);
        s[size_t(sawStart + i)] += 0.09 * env * teeth * (step(low, noise) + 0.7 * step(high, noise));
    }
    // Fading comes before normalise so that the peak is measured on the final shape.
    fadeEdges(s, 0.002, 0.03);
    normalise(s, 0.7);
    return s;
}

Signal synthDemolition() {
    Signal s(size_t(1.8 * kSampleRate), 0.0);
    Rng rng{401};
    double lp1 = 0, lp2 = 0, hp = 0, prev = 0;
    for (long i = 0; i < long(s.size()); ++i) {
        const double t = double(i) / kSampleRate;
        const double noise = uniform(rng, -1, 1);
        // Crash: bright noise, quick decay.
        hp = 0.9 * (hp + noise - prev);
        // Updated only after hp has used the previous sample; the difference between the two is
        // what removes the low end.
        prev = noise;
        const double crash = dexp(-t / 0.18) * hp;
        // Rumble: twice low-passed noise and a falling low tone.
        lp1 += 0.02 * (noise - lp1);
        lp2 += 0.02 * (lp1 - lp2);
        // The 30 ms rise lets the crash be heard first.
        const double rumbleEnv = std::min(1.0, t / 0.03) * dexp(-t / 0.55);
        const double tone = sineAt(48.0 - 10.0 * std::min(t, 1.0), i);
        s[size_t(i)] = 0.8 * crash + rumbleEnv * (14.0 * lp2 + 0.45 * tone);
    }
    // Debris: small knocks scattered over the first second.
    for (int k = 0; k < 24; ++k) {
        const long start = long(uniform(rng, 0.05, 1.1) * kSampleRate);
        Resonator r = makeResonator(uniform(rng, 350.0, 2200.0), 0.995);
        // Later debris is quieter: 0.023 at 0.05 s, 0.002 at 1.1 s.
        const double gain = 0.02 * (1.2 - double(start) / kSampleRate);
        for (long i = 0; i < long(0.08 * kSampleRate) && start + i < long(s.size()); ++i) {
            // About 1 ms of noise strikes the resonator, which then rings by itself.
            const double excite = i < 20 ? uniform(rng, -1, 1) : 0.0;
            s[size_t(start + i)] += gain * step(r, excite) * dexp(-double(i) / kSampleRate / 0.02);
        }
    }
    fadeEdges(s, 0.002, 0.15);
    normalise(s, 0.8);
    return s;
}

const std::vector<SoundAsset>& soundAssets() {
    // Holds function pointers, so nothing is synthesised until a caller invokes an entry.
    static const std::vector<SoundAsset> list = {
        {"mus.wav", synthMusic},
        {"car.wav", synthEngine},
        {"construir.wav", synthConstruction},
        {"destruir.wav", synthDemolition},
    };
    return list;
}

// Low byte first, as RIFF requires: 22050 is 0x5622 and is written in 4 bytes as 22 56 00 00.
static void putLe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t((v >> (8 * i)) & 0xFF));
}

static void putTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(tag[i]));
}

std::vector<uint8_t> encodeWav(const Signal& signal) {
    const uint32_t dataBytes = uint32_t(signal.size()) * 2u;
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // The RIFF size leaves out its own tag and length field: 44 header bytes less 8.
    putLe(out, 36 + dataBytes, 4);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    putLe(out, 16, 4);
    putLe(out, 1, 2);  // PCM
    putLe(out, 1, 2);  // mono
    putLe(out, kSampleRate, 4);
    // Bytes a second, then bytes a sample frame, then bits a sample; all three must change with
    // the sample format.
    putLe(out, kSampleRate * 2, 4);
    putLe(out, 2, 2);
    putLe(out, 16, 2);
    putTag(out, "data");
    putLe(out, dataBytes, 4);
    for (double v : signal) {
        double q = std::floor(v * 32767.0 + 0.5);
        q = q < -32767.0 ? -32767.0 : (q > 32767.0 ? 32767.0 : q);
        // Masking the two's complement value keeps negative samples right: -1 becomes 0xFFFF.
        putLe(out, uint32_t(int32_t(q)) & 0xFFFFu, 2);
    }
    return out;
}

}  // namespace assets
