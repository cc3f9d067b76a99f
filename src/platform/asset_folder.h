// What the Linux and the Windows folder finders share: the asset folder's
// name and two small path helpers that never throw.
#pragma once
#include <filesystem>
#include <string>
#include <system_error>

inline constexpr const char* kAssetFolder = "ArquivosJogo";

inline bool isFolder(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

inline std::string cleanPath(const std::filesystem::path& path) { return path.lexically_normal().string(); }
