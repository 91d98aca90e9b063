/* Exports that start at the same moment, for plexhost by LD_PRELOAD: the
 * calendar's clock (CLOCK_REALTIME and gettimeofday) stands still at
 * PLEXANT_TEST_FROZEN_TIME seconds since the epoch; and when
 * PLEXANT_TEST_PUBLISH_GATE names a file, the process's first renameat2 (an
 * export's first publish, the host renaming its files otherwise) makes
 * GATE.held and waits until the file GATE is there, or GATE.held is gone
 * (the test's folder removed). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

static int FrozenTime(time_t* seconds) {
    const char* text = getenv("PLEXANT_TEST_FROZEN_TIME");
    if (text == NULL) return 0;
    *seconds = (time_t)strtoll(text, NULL, 10);
    return 1;
}

int clock_gettime(clockid_t clock, struct timespec* now) {
    time_t seconds;
    if ((clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE) && FrozenTime(&seconds)) {
        now->tv_sec = seconds;
        now->tv_nsec = 0;
        return 0;
    }
    int (*next)(clockid_t, struct timespec*) = (int (*)(clockid_t, struct timespec*))dlsym(RTLD_NEXT, "clock_gettime");
    return next != NULL ? next(clock, now) : (int)syscall(SYS_clock_gettime, clock, now);
}

int gettimeofday(struct timeval* now, void* zone) {
    time_t seconds;
    if (FrozenTime(&seconds)) {
        now->tv_sec = seconds;
        now->tv_usec = 0;
        return 0;
    }
    return (int)syscall(SYS_gettimeofday, now, zone);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) {
    static int held = 0;
    const char* gate = getenv("PLEXANT_TEST_PUBLISH_GATE");
    if (gate != NULL && !held) {
        held = 1;
        char heldFile[4096];
        snprintf(heldFile, sizeof heldFile, "%s.held", gate);
        close(open(heldFile, O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
        const struct timespec poll = {0, 10000000};
        while (access(gate, F_OK) != 0 && access(heldFile, F_OK) == 0) nanosleep(&poll, NULL);
    }
    return (int)syscall(SYS_renameat2, fromFolder, from, toFolder, to, flags);
}
