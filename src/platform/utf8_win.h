// The one place where the Windows build turns the game's UTF-8 strings into
// the UTF-16 of Windows' wide calls and back. Inside the game every path, every
// argument and every environment value is UTF-8, as on Linux.
#pragma once
#include <string>

std::wstring wideFromUtf8(const std::string& text);
std::string utf8FromWide(const std::wstring& text);
