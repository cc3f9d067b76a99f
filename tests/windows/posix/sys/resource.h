// Windows has no address-space limit to set: the test that sets one fails
// and is left out by name.
#pragma once
#include <errno.h>

typedef unsigned long long rlim_t;
struct rlimit {
    rlim_t rlim_cur, rlim_max;
};
#define RLIMIT_AS 9
static inline int getrlimit(int, rlimit*) {
    errno = ENOSYS;
    return -1;
}
static inline int setrlimit(int, const rlimit*) {
    errno = ENOSYS;
    return -1;
}
