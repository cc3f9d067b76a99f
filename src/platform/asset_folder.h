// What the Linux and the Windows folder finders share: the asset folder's
// name and small path helpers that never throw. Path strings are UTF-8 on
// both systems (on Windows a path made from a plain string would read it in
// the C locale instead).
#pragma once
#include <filesystem>
#include <string>
#include <system_error>

inline constexpr const char* kAssetFolder = "ArquivosJogo";

inline std::filesystem::path pathOf(const std::string& utf8) { return std::filesystem::u8path(utf8); }

inline bool isFolder(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

inline std::string cleanPath(const std::filesystem::path& path) { return path.lexically_normal().u8string(); }
