// Whether a drive letter leads anywhere, so that an empty or absent drive is not asked for thousands of files.
#pragma once

namespace pellik {

// False when the drive is absent or not ready. On a system without drive letters, always true.
bool IsDriveReady(char letter);

}  // namespace pellik
