// The game's sound device on SDL2_mixer: WAV files by name, one at a time,
// once (decoded on first use and kept) or looping (streamed from the file),
// and a synthesised blocking tone. Without a device the game runs silent but
// the tone still blocks. The library is loaded when the device is opened.
// On Windows the same calls drive PlaySound and Beep (audio_win.cpp).
#pragma once

// Opens the audio device and installs it as the audio back end. Without a
// device it prints one line on standard error, installs a silent back end
// whose tone still waits out its duration, and returns false.
bool openSdlAudio();

// For start-up: until finishOpeningSdlAudio, requests wait instead of
// playing. The loop last asked for keeps its file open and starts once the
// device is there; a tone waits out its duration in silence. So the game
// asks for its music in its place in the start-up and opens the device,
// with the sixty-odd libraries the mixer loads, after the first frame.
void openSdlAudioLater();
bool finishOpeningSdlAudio();  // as openSdlAudio

// Stops all sound, frees the loaded sounds, closes the device and goes back
// to the default silence.
void closeSdlAudio();

// Whether a sound file is playing right now (not counting the tone).
bool sdlSoundPlaying();
