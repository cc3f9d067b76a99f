// The game's icon for Windows: one .ico with the picture drawn at 16, 32, 48
// and 256 pixels, the small ones as 32-bit bitmaps with their mask, the
// largest as PNG, as Explorer expects. The Windows build compiles it into
// the executable (data/windows/vilarota.ico).
#pragma once
#include <string>
#include <vector>

namespace assets {

extern const int kWindowsIconSizes[4];

std::vector<unsigned char> windowsIcon();
bool writeWindowsIcon(const std::string& path);

}  // namespace assets
