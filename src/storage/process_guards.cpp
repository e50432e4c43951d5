#include "storage/process_guards.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace gallopex {

void ignore_file_size_signal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

void reserve_standard_descriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free number is `fd` itself, as the lower ones are open by now.
        const int opened = ::open("/dev/null", O_RDONLY | O_NOCTTY);
        if (opened >= 0 && opened != fd)
            ::close(opened);
    }
}

} // namespace gallopex
