/* Loaded with LD_PRELOAD into a game process, it counts the calls that make file data durable
 * (fsync, fdatasync, and the sync_file_range/syncfs that no part of the game uses today) and kills
 * the process with SIGKILL at the N-th one, before that sync runs: the moment a phone may kill the
 * app while the store is committing.
 *
 *   SNIPER_KILL_AT_SYNC=N      kill at the N-th sync (1-based); unset or 0: never
 *   SNIPER_SYNC_COUNT_FILE=F   at a normal exit, write the number of syncs seen to F
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

static long g_syncs = 0;
static long g_killAt = -1;

static void Count(void) {
    if (g_killAt < 0) {
        const char* at = getenv("SNIPER_KILL_AT_SYNC");
        g_killAt = at ? atol(at) : 0;
    }
    g_syncs++;
    if (g_killAt > 0 && g_syncs == g_killAt) {
        raise(SIGKILL);
        for (;;) pause();
    }
}

int fsync(int fd) {
    static int (*real)(int) = 0;
    if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    Count();
    return real(fd);
}

int fdatasync(int fd) {
    static int (*real)(int) = 0;
    if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
    Count();
    return real(fd);
}

int syncfs(int fd) {
    static int (*real)(int) = 0;
    if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "syncfs");
    Count();
    return real(fd);
}

__attribute__((destructor)) static void WriteCount(void) {
    const char* file = getenv("SNIPER_SYNC_COUNT_FILE");
    if (!file) return;
    FILE* f = fopen(file, "w");
    if (!f) return;
    fprintf(f, "%ld\n", g_syncs);
    fclose(f);
}
