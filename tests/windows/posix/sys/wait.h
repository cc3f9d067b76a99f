// Windows has no fork: the test that forks fails and is left out by name.
#pragma once
#include <errno.h>
#include <sys/types.h>

static inline pid_t fork() {
    errno = ENOSYS;
    return -1;
}
static inline pid_t waitpid(pid_t, int*, int) { return -1; }
