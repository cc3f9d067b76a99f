#include "platform/mapped_file.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>

#include "platform/regular_file.h"

namespace {

// The mappings whose lost pages read as zeros. The SIGBUS handler reads this
// table, so it holds only lock-free atomics.
struct Guard {
    std::atomic<std::uintptr_t> begin{0}, end{0};
    std::atomic<bool> cut{false};
};
static_assert(std::atomic<std::uintptr_t>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "the SIGBUS handler may only touch lock-free atomics");
const int guardSlots = 8;
Guard guards[guardSlots];

// A SIGBUS inside a guarded mapping: the file was cut short under it. A page
// of zeros goes where the lost page was, and the read that faulted runs
// again. Any other SIGBUS is a real fault: the default action ends the
// program as it would have without this handler.
void onBusError(int, siginfo_t* info, void*) {
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (Guard& g : guards) {
        if (address < g.begin.load() || address >= g.end.load()) continue;
        const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
        void* at = reinterpret_cast<void*>(address / page * page);
        if (mmap(at, page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED) break;
        g.cut.store(true);
        return;
    }
    signal(SIGBUS, SIG_DFL);
}

void catchBusErrors() {
    static bool installed = false;
    if (installed) return;
    struct sigaction action {};
    action.sa_sigaction = onBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    installed = sigaction(SIGBUS, &action, nullptr) == 0;
}

int guardMapping(const void* mapping, size_t size) {
    catchBusErrors();
    for (int i = 0; i < guardSlots; ++i) {
        if (guards[i].end.load() != 0) continue;
        guards[i].cut.store(false);
        guards[i].begin.store(reinterpret_cast<std::uintptr_t>(mapping));
        guards[i].end.store(reinterpret_cast<std::uintptr_t>(mapping) + size);
        return i;
    }
    return -1;
}

}  // namespace

MappedFile::~MappedFile() {
    if (guard >= 0) {
        guards[guard].end.store(0);
        guards[guard].begin.store(0);
    }
    if (mapping) munmap(mapping, size);
    if (descriptor >= 0) close(descriptor);
}

bool mappedFileWasCut(const MappedFile& file) {
    if (file.guard < 0) return false;
    struct stat info;
    const bool shrunk = fstat(file.descriptor, &info) != 0 || size_t(info.st_size) < file.size;
    return shrunk || guards[file.guard].cut.load();
}

bool mapRegularFile(const char* fileName, size_t limit, MappedFile* file) {
    size_t size;
    int fd = openRegularFile(fileName, &size);
    if (fd < 0) return false;
    if (size > limit) size = limit;
    bool ok = true;
    if (size > 0) {
        void* mapping = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        const int guard = mapping != MAP_FAILED ? guardMapping(mapping, size) : -1;
        ok = guard >= 0;
        if (!ok && mapping != MAP_FAILED) munmap(mapping, size);
        if (ok) {
            file->guard = guard;
            file->descriptor = fd;
            file->mapping = mapping;
            file->data = static_cast<const char*>(mapping);
            file->size = size;
        }
    }
    if (file->descriptor != fd) close(fd);
    return ok;
}

void releaseMappedPages(const MappedFile& file, size_t begin, size_t end) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    begin = begin / page * page;
    end = (end < file.size ? end : file.size) / page * page;
    if (file.mapping && begin < end) madvise(static_cast<char*>(file.mapping) + begin, end - begin, MADV_DONTNEED);
}
