/* Loaded with LD_PRELOAD into a game process, it makes the calls that put data into the saved-state
 * files (write, pwrite, fsync, fdatasync, ftruncate and their 64-bit forms) fail the way a full or
 * failing disk makes them fail. Only calls on the store's own files count ("saved-state" in the
 * file's name): the log on the terminal goes on as usual.
 *
 *   SNIPER_FAIL_AT_CALL=N     the N-th counted call fails (1-based); unset or 0: none fails
 *   SNIPER_FAIL_ERRNO=E       ENOSPC (default) or EIO
 *   SNIPER_FAIL_CALLS=K       how many calls fail from the N-th on; 0: every later one (the disk
 *                             stays full); default 1
 *   SNIPER_CALL_COUNT_FILE=F  at a normal exit, write the number of counted calls to F
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

static long g_calls = 0;
static long g_failAt = -1;
static long g_failCalls = 1;
static int g_errno = ENOSPC;

static void Setup(void) {
    if (g_failAt >= 0) return;
    const char* at = getenv("SNIPER_FAIL_AT_CALL");
    const char* calls = getenv("SNIPER_FAIL_CALLS");
    const char* err = getenv("SNIPER_FAIL_ERRNO");
    g_failCalls = calls ? atol(calls) : 1;
    g_errno = err && strcmp(err, "EIO") == 0 ? EIO : ENOSPC;
    g_failAt = at ? atol(at) : 0;
}

/* Whether fd is one of the store's files. */
static int IsStoreFile(int fd) {
    char link[64], target[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0) return 0;
    target[n] = 0;
    return strstr(target, "saved-state") != NULL;
}

/* Counts a call on a store file; nonzero when it is to fail (errno set). */
static int Fails(int fd) {
    Setup();
    if (!IsStoreFile(fd)) return 0;
    g_calls++;
    if (g_failAt <= 0 || g_calls < g_failAt) return 0;
    if (g_failCalls > 0 && g_calls >= g_failAt + g_failCalls) return 0;
    errno = g_errno;
    return 1;
}

typedef ssize_t (*WriteFn)(int, const void*, size_t);
typedef ssize_t (*PwriteFn)(int, const void*, size_t, off_t);
typedef ssize_t (*Pwrite64Fn)(int, const void*, size_t, off64_t);
typedef int (*SyncFn)(int);
typedef int (*TruncateFn)(int, off_t);
typedef int (*Truncate64Fn)(int, off64_t);

ssize_t write(int fd, const void* buf, size_t count) {
    static WriteFn real = 0;
    if (!real) real = (WriteFn)dlsym(RTLD_NEXT, "write");
    if (Fails(fd)) return -1;
    return real(fd, buf, count);
}

ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset) {
    static PwriteFn real = 0;
    if (!real) real = (PwriteFn)dlsym(RTLD_NEXT, "pwrite");
    if (Fails(fd)) return -1;
    return real(fd, buf, count, offset);
}

ssize_t pwrite64(int fd, const void* buf, size_t count, off64_t offset) {
    static Pwrite64Fn real = 0;
    if (!real) real = (Pwrite64Fn)dlsym(RTLD_NEXT, "pwrite64");
    if (Fails(fd)) return -1;
    return real(fd, buf, count, offset);
}

int fsync(int fd) {
    static SyncFn real = 0;
    if (!real) real = (SyncFn)dlsym(RTLD_NEXT, "fsync");
    if (Fails(fd)) return -1;
    return real(fd);
}

int fdatasync(int fd) {
    static SyncFn real = 0;
    if (!real) real = (SyncFn)dlsym(RTLD_NEXT, "fdatasync");
    if (Fails(fd)) return -1;
    return real(fd);
}

int ftruncate(int fd, off_t length) {
    static TruncateFn real = 0;
    if (!real) real = (TruncateFn)dlsym(RTLD_NEXT, "ftruncate");
    if (Fails(fd)) return -1;
    return real(fd, length);
}

int ftruncate64(int fd, off64_t length) {
    static Truncate64Fn real = 0;
    if (!real) real = (Truncate64Fn)dlsym(RTLD_NEXT, "ftruncate64");
    if (Fails(fd)) return -1;
    return real(fd, length);
}

__attribute__((destructor)) static void WriteCount(void) {
    const char* file = getenv("SNIPER_CALL_COUNT_FILE");
    if (!file) return;
    FILE* f = fopen(file, "w");
    if (!f) return;
    fprintf(f, "%ld\n", g_calls);
    fclose(f);
}
