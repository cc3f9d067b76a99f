#include "platform/folder_opener.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/utf8_win.h"

bool openInFileManager(const std::string& folder, std::string& why) {
    // Explorer opens the folder; ShellExecute returns once it is asked to.
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", wideFromUtf8(folder).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result > 32) return true;
    why = "Windows could not open it (ShellExecute error " + std::to_string(static_cast<long long>(result)) + ")";
    return false;
}
