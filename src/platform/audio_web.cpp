// The page's side of audio_sdl.h, through Web Audio. A WAV is read from the
// page's files (preloaded with the page) and decoded by the browser on its
// first use, then kept; one sound plays at a time, as on the desktop
// (starting one stops the one playing), once or looping. The refusal tone is
// an oscillator for its duration at the desktop's level, mixed over the
// background; it never blocks: it holds the game for its duration through the
// page's loop (platform/tone_hold.h), as the desktop's tone blocks it, and
// tones in a row follow one another. Browsers start the sound suspended
// until the player's first key or click, which resumes it.
//
// What a test reads: window.vilarota.audioState() is the audio context's
// state ('suspended', 'running', 'closed'), or 'none' without Web Audio.
#include <emscripten.h>

#include <cstddef>
#include <string>

#include "platform/audio.h"
#include "platform/audio_sdl.h"
#include "platform/file_path.h"
#include "platform/regular_file.h"
#include "platform/tone_hold.h"

namespace {

// Far beyond the game's music (0.7 MB); a larger file is not played.
constexpr std::size_t maxSoundBytes = std::size_t(64) << 20;

bool started = false;

EM_JS(void, startPageAudio, (), {
    var page = typeof window == 'object' ? (window.vilarota = window.vilarota || {}) : {};
    var audio = Module.vilarotaAudio = {context: null, buffers: {}, decoding: {}, source: null, request: 0, toneEnd: 0};
    page.audioState = function() { return audio.context ? audio.context.state : 'none'; };
    var Context = typeof window == 'object' && (window.AudioContext || window.webkitAudioContext);
    try {
        audio.context = Context ? new Context() : null;
    } catch (e) {
        audio.context = null;
    }
    if (!audio.context) {
        err('Vilarota: this browser has no Web Audio, running silent');
        return;
    }
    function resume() {
        if (audio.context.state == 'suspended') audio.context.resume().catch(function() {});
    }
    ['keydown', 'mousedown', 'pointerdown', 'touchstart'].forEach(function(name) {
        window.addEventListener(name, resume, true);
    });
});

EM_JS(int, pageSoundKnown, (const char* name), {
    var audio = Module.vilarotaAudio;
    var key = UTF8ToString(name);
    return audio && (key in audio.buffers || key in audio.decoding) ? 1 : 0;
});

EM_JS(void, pageStop, (), {
    var audio = Module.vilarotaAudio;
    if (!audio) return;
    audio.request++;  // a sound still being decoded will not start
    if (audio.source) {
        try {
            audio.source.stop();
        } catch (e) {
        }
        audio.source = null;
    }
});

// `bytes` (`size` of them) are the file's when it was not known yet; null
// when it can't be read, which plays nothing, as on the desktop.
EM_JS(void, pagePlay, (const char* name, const char* bytes, int size, int loop), {
    var audio = Module.vilarotaAudio;
    if (!audio || !audio.context) return;
    var key = UTF8ToString(name);
    var request = audio.request;
    function start(buffer) {
        if (request != audio.request || !buffer) return;
        var source = audio.context.createBufferSource();
        source.buffer = buffer;
        source.loop = !!loop;
        source.connect(audio.context.destination);
        source.onended = function() {
            if (audio.source === source) audio.source = null;
        };
        source.start();
        audio.source = source;
    }
    if (key in audio.buffers) return start(audio.buffers[key]);
    if (key in audio.decoding) return audio.decoding[key].push(start);
    if (!bytes) return;
    audio.decoding[key] = [start];
    function decoded(buffer) {
        var waiting = audio.decoding[key];
        delete audio.decoding[key];
        audio.buffers[key] = buffer;
        waiting.forEach(function(f) { f(buffer); });
    }
    function refused(e) {
        err('Vilarota: the browser could not decode ' + key + ' (' + e + '), which plays silent');
        decoded(null);
    }
    try {
        var decoding = audio.context.decodeAudioData(HEAPU8.slice(bytes, bytes + size).buffer, decoded, refused);
        if (decoding && decoding.catch) decoding.catch(function() {});
    } catch (e) {
        refused(e);
    }
});

// Tones in a row play one after another, as the desktop's blocking ones do.
EM_JS(void, pageTone, (int frequencyHz, int durationMs, double level), {
    var audio = Module.vilarotaAudio;
    if (!audio || !audio.context) return;
    var context = audio.context;
    var oscillator = context.createOscillator();
    var gain = context.createGain();
    oscillator.type = 'sine';
    oscillator.frequency.value = frequencyHz;
    gain.gain.value = level;
    oscillator.connect(gain);
    gain.connect(context.destination);
    var begin = Math.max(context.currentTime, audio.toneEnd);
    audio.toneEnd = begin + durationMs / 1000;
    oscillator.start(begin);
    oscillator.stop(audio.toneEnd);
});

EM_JS(int, pageSoundPlaying, (), {
    return Module.vilarotaAudio && Module.vilarotaAudio.source ? 1 : 0;
});

void webPlay(const char* gamePath, bool loop) {
    pageStop();
    const std::string path = platformPath(gamePath);
    if (pageSoundKnown(path.c_str())) {
        pagePlay(path.c_str(), nullptr, 0, loop);
        return;
    }
    std::string bytes;
    const bool read = readRegularFile(path.c_str(), maxSoundBytes, bytes) == WholeFile::ok;
    pagePlay(path.c_str(), read ? bytes.data() : nullptr, static_cast<int>(bytes.size()), loop);
}

void webStop() { pageStop(); }

// The sine's peak as Web Audio's samples run from -1 to 1.
void webTone(int frequencyHz, int durationMs) {
    if (durationMs <= 0) return;
    if (frequencyHz > 0) pageTone(frequencyHz, durationMs, toneAmplitude / 32768);
    holdForTone(durationMs);
}

const AudioBackend webBackend = {webPlay, webStop, webTone};

void startOnce() {
    if (!started) startPageAudio();
    started = true;
}

}  // namespace

bool openSdlAudio() {
    startOnce();
    setAudioBackend(&webBackend);
    return true;
}

// Nothing to wait for: the page's sound costs nothing before the first frame.
void openSdlAudioLater() { openSdlAudio(); }

bool finishOpeningSdlAudio() { return true; }

void closeSdlAudio() {
    pageStop();
    setAudioBackend(nullptr);
}

bool sdlSoundPlaying() { return pageSoundPlaying() != 0; }
