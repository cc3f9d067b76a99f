// The Windows entry point. The game is a program of the Windows subsystem, so
// no console window opens with it. Started from a console it writes there
// (--help, --version, --verify and the game's lines); started from Explorer
// or the Start menu, a failed start or a fatal error is shown in a message
// box naming the game's folder. The arguments reach the game as UTF-8.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/utf8_win.h"
#include "shell/sessions.h"
#include "shell/window.h"

namespace {

UINT consoleCodePage = 0;  // the attached console's own, given back at exit
int keptErrors = -1;       // started without a console: what stderr wrote, to show on failure

bool hasStdHandle(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

void restoreCodePage() { SetConsoleOutputCP(consoleCodePage); }

// A file or a pipe given by the caller is kept; otherwise the console the
// game was started from, with UTF-8 output for the paths; otherwise a
// temporary file (deleted when the game ends) keeps the error lines.
void connectOutput() {
    if (hasStdHandle(STD_OUTPUT_HANDLE) || hasStdHandle(STD_ERROR_HANDLE)) return;
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        std::freopen("CONOUT$", "w", stdout);
        std::freopen("CONOUT$", "w", stderr);
        consoleCodePage = GetConsoleOutputCP();
        SetConsoleOutputCP(CP_UTF8);
        std::atexit(restoreCodePage);
        return;
    }
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH) return;
    const std::wstring path = std::wstring(folder) + L"vilarota-" + std::to_wstring(GetCurrentProcessId()) + L".txt";
    const int fd = _wopen(path.c_str(), _O_RDWR | _O_CREAT | _O_TRUNC | _O_BINARY | _O_TEMPORARY | _O_NOINHERIT,
                          _S_IREAD | _S_IWRITE);
    if (fd < 0 || _dup2(fd, 2) != 0) return;
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    keptErrors = fd;
}

std::string keptErrorLines() {
    std::string text;
    if (keptErrors < 0 || _lseek(keptErrors, 0, SEEK_SET) != 0) return text;
    char buffer[4096];
    for (int n; text.size() < 16384 && (n = _read(keptErrors, buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    // "Vilarota: " opens each console line; the box has its own title.
    for (size_t at; (at = text.find("Vilarota: ")) != std::string::npos;) text.erase(at, 10);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

std::string gameFolder() {
    wchar_t module[32768];
    const DWORD length = GetModuleFileNameW(nullptr, module, sizeof module / sizeof module[0]);
    if (length == 0 || length >= sizeof module / sizeof module[0]) return "";
    std::wstring path(module, length);
    return utf8FromWide(path.substr(0, path.find_last_of(L"\\/")));
}

// Only where no console or file would show the lines: a box waits for the
// player, and a caller reading the output must never wait for one.
void showInBox(const std::string& opening, const std::string& lines) {
    if (keptErrors < 0) return;
    const std::string text = opening + "\n\n" + lines + "\n\nPasta do jogo: " + gameFolder();
    MessageBoxW(nullptr, wideFromUtf8(text).c_str(), L"Vilarota", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

// The window system's fatal errors (no window, no pixel format): the line
// goes to stderr as freeglut would print it, then into the box; the window
// system then ends the process.
void windowFatalError(const char* line) {
    std::fprintf(stderr, "Vilarota: freeglut: %s\n", line);
    showInBox("O Vilarota parou por um erro da janela ou do OpenGL:", line);
}

LONG WINAPI unexpectedEnd(EXCEPTION_POINTERS* exception) {
    char code[64];
    std::snprintf(code, sizeof code, "excecao 0x%08lX", exception->ExceptionRecord->ExceptionCode);
    showInBox("O Vilarota parou por um erro inesperado:", code);
    return keptErrors >= 0 ? EXCEPTION_EXECUTE_HANDLER : EXCEPTION_CONTINUE_SEARCH;
}

std::vector<std::string> utf8Arguments() {
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 0; wide && i < count; ++i) arguments.push_back(utf8FromWide(wide[i]));
    LocalFree(wide);
    return arguments;
}

}  // namespace

int main() {
    connectOutput();
    onWindowFatalError(windowFatalError);
    SetUnhandledExceptionFilter(unexpectedEnd);
    std::vector<std::string> arguments = utf8Arguments();
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int status = runGame(int(arguments.size()), argv.data());
    if (status != 0) showInBox("O Vilarota nao pode comecar:", keptErrorLines());
    return status;
}
