/*
 * Makes the process ignore SIGXFSZ on Unix and does nothing elsewhere.
 */
#include "platform/filesizesignal.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <csignal>
#endif

namespace yorimaru {

void IgnoreFileSizeSignal() {
#ifdef Q_OS_UNIX
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

}  // namespace yorimaru
