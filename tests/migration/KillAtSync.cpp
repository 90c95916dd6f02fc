// Preloaded into a command under test: the process kills itself at the Nth
// call to fsync or fdatasync (N from QUORVANE_TEST_KILL_AT_SYNC), just before
// that write reaches the disk. Stepping N from 1 upwards stops a command at
// every point where it makes something durable.
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>

namespace {

long remaining = -1;

void countDown()
{
    if (remaining < 0) {
        const char *n = std::getenv("QUORVANE_TEST_KILL_AT_SYNC");
        remaining = n ? std::atol(n) : 0;
    }
    if (remaining > 0 && --remaining == 0)
        raise(SIGKILL);
}

using Sync = int (*)(int);

Sync next(const char *name)
{
    return reinterpret_cast<Sync>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int fsync(int fd)
{
    countDown();
    return next("fsync")(fd);
}

extern "C" int fdatasync(int fd)
{
    countDown();
    return next("fdatasync")(fd);
}
