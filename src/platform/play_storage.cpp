// The desktop's play folder is on the disk: a file written is kept, and no
// page closes under the game.
#include "platform/play_storage.h"

void keepWrittenFiles() {}

void onPageMayClose(void (*)()) {}
