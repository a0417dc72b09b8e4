#include "platform/drives.h"

namespace pellik {

bool IsDriveReady(char /*letter*/) { return true; }

}  // namespace pellik
