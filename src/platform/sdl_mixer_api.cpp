/*
 * Loads the mixer library at run time and fills one table of function pointers from it. The first
 * call to sdlMixerApi quiets ALSA, opens the library and binds the names in turn. The outcome,
 * good or bad, is kept in statics that later calls answer from.
 */
#include "platform/sdl_mixer_api.h"

#include <alsa/asoundlib.h>
#include <dlfcn.h>

namespace {

// ALSA prints its own diagnostics while SDL probes for a device; the game
// reports a missing device in one line of its own instead.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

void silenceAlsa() {
    // The handle is left open: the handler lives in this loaded copy, and closing it could unload
    // the copy before the mixer uses it.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    using SetHandler = int (*)(snd_lib_error_handler_t);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(quietAlsa);
}

template <typename F>
bool bind(void* library, const char* name, F& function, std::string& error) {
    function = reinterpret_cast<F>(dlsym(library, name));
    if (!function) error = std::string("SDL2_mixer has no ") + name;
    return function != nullptr;
}

bool bindAll(void* m, SdlMixerApi& a, std::string& e) {
    // Stops at the first name it can't find, so `e` names that one and the pointers after it stay
    // null. The SDL names resolve through the mixer's handle because dlsym also searches a
    // library's dependencies.
    return bind(m, "SDL_SetHint", a.SetHint, e) && bind(m, "SDL_InitSubSystem", a.InitSubSystem, e) &&
           bind(m, "SDL_QuitSubSystem", a.QuitSubSystem, e) && bind(m, "SDL_GetError", a.GetError, e) &&
           bind(m, "SDL_RWFromFile", a.RWFromFile, e) && bind(m, "SDL_RWFromConstMem", a.RWFromConstMem, e) &&
           bind(m, "SDL_RWFromFP", a.RWFromFP, e) && bind(m, "Mix_OpenAudio", a.OpenAudio, e) &&
           bind(m, "Mix_CloseAudio", a.CloseAudio, e) && bind(m, "Mix_AllocateChannels", a.AllocateChannels, e) &&
           bind(m, "Mix_QuerySpec", a.QuerySpec, e) && bind(m, "Mix_LoadWAV_RW", a.LoadWAV_RW, e) &&
           bind(m, "Mix_LoadMUS", a.LoadMUS, e) && bind(m, "Mix_LoadMUS_RW", a.LoadMUS_RW, e) &&
           bind(m, "Mix_FreeChunk", a.FreeChunk, e) && bind(m, "Mix_FreeMusic", a.FreeMusic, e) &&
           bind(m, "Mix_PlayChannelTimed", a.PlayChannelTimed, e) && bind(m, "Mix_PlayMusic", a.PlayMusic, e) &&
           bind(m, "Mix_HaltChannel", a.HaltChannel, e) && bind(m, "Mix_HaltMusic", a.HaltMusic, e) &&
           bind(m, "Mix_Playing", a.Playing, e) && bind(m, "Mix_PlayingMusic", a.PlayingMusic, e);
}

}  // namespace

const SdlMixerApi* sdlMixerApi(std::string& error) {
    static SdlMixerApi api;
    static bool loaded = false;
    static std::string loadError;
    // A non-empty loadError marks a failed attempt, so a failure is final and isn't tried again.
    if (!loaded && loadError.empty()) {
        silenceAlsa();
        // The library stays loaded for the life of the process: SDL's audio
        // thread may still be winding down when the device is closed.
        void* mixer = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW);
        if (!mixer) {
            // dlerror may return null; the fallback text keeps loadError non-empty.
            const char* reason = dlerror();
            loadError = reason ? reason : "libSDL2_mixer-2.0.so.0 could not be loaded";
        } else {
            loaded = bindAll(mixer, api, loadError);
        }
    }
    // After a successful load this clears whatever the caller's string held.
    error = loadError;
    return loaded ? &api : nullptr;
}
