#pragma once

namespace yorimaru {

// Where the system limits the size of a file a process may write (ulimit -f), writing past it
// raises SIGXFSZ, which ends the process. Ignored, the write fails with "File too large" instead
// and is reported like any failed save, so no unsaved work is lost. Called first in main().
void IgnoreFileSizeSignal();

}  // namespace yorimaru
