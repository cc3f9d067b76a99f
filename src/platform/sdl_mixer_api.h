// SDL2_mixer and the bits of SDL2 and ALSA the sound device uses, opened
// with dlopen when sound is first needed rather than linked: the mixer
// brings some sixty decoder libraries with it, and loading them at exec
// would more than double the time to the first frame.
#pragma once
#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

struct SdlMixerApi {
    int (*SetHint)(const char*, const char*);
    int (*InitSubSystem)(Uint32);
    void (*QuitSubSystem)(Uint32);
    const char* (*GetError)();
    SDL_RWops* (*RWFromFile)(const char*, const char*);
    SDL_RWops* (*RWFromConstMem)(const void*, int);
    SDL_RWops* (*RWFromFP)(FILE*, SDL_bool);
    int (*OpenAudio)(int, Uint16, int, int);
    void (*CloseAudio)();
    int (*AllocateChannels)(int);
    int (*QuerySpec)(int*, Uint16*, int*);
    Mix_Chunk* (*LoadWAV_RW)(SDL_RWops*, int);
    Mix_Music* (*LoadMUS)(const char*);
    Mix_Music* (*LoadMUS_RW)(SDL_RWops*, int);
    void (*FreeChunk)(Mix_Chunk*);
    void (*FreeMusic)(Mix_Music*);
    int (*PlayChannelTimed)(int, Mix_Chunk*, int, int);
    int (*PlayMusic)(Mix_Music*, int);
    int (*HaltChannel)(int);
    int (*HaltMusic)();
    int (*Playing)(int);
    int (*PlayingMusic)();
};

// The loaded functions, or null with the reason in `error` when the library
// or one of its functions is missing. Loads once; later calls return the
// same table.
const SdlMixerApi* sdlMixerApi(std::string& error);
