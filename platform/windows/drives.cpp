#include "platform/drives.h"

#include <windows.h>

#include <cctype>
#include <string>

namespace pellik {
namespace {

bool IsDrivePresent(char letter) {
  const int drive = std::tolower(static_cast<unsigned char>(letter));
  if (drive < 'a' || drive > 'z') return false;
  const DWORD drives = GetLogicalDrives();  // 0 when the system does not say
  return drives == 0 || (drives >> (drive - 'a') & 1) != 0;
}

}  // namespace

bool IsDriveReady(char letter) {
  if (!IsDrivePresent(letter)) return false;
  // Left to itself, the system would put up a box that asks for a disk, and wait for an answer.
  const UINT error_mode = SetErrorMode(SEM_FAILCRITICALERRORS);
  WIN32_FIND_DATAA found{};
  const HANDLE search = FindFirstFileA((letter + std::string(":\\*")).c_str(), &found);
  const bool is_ready = search != INVALID_HANDLE_VALUE || GetLastError() != ERROR_NOT_READY;
  if (search != INVALID_HANDLE_VALUE) FindClose(search);
  SetErrorMode(error_mode);
  return is_ready;
}

}  // namespace pellik
