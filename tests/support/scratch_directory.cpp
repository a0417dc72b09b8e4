/*
 * Makes a directory with a random name under the system's temporary one, and reads and writes
 * files there byte for byte.
 */
#include "tests/support/scratch_directory.h"

#include <fstream>
#include <random>
#include <sstream>

namespace pellik {

ScratchDirectory::ScratchDirectory() {
  std::random_device random;
  // A name already in use makes create_directory answer false, and another number is drawn.
  do {
    path_ = std::filesystem::temp_directory_path() / ("pellik-" + std::to_string(random()));
  } while (!std::filesystem::create_directory(path_));
}

ScratchDirectory::~ScratchDirectory() {
  // Taking the error code keeps remove_all from throwing inside a destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

bool ScratchDirectory::Has(std::string_view name) const { return std::filesystem::exists(path_ / name); }

std::string ScratchDirectory::Read(std::string_view name) const {
  std::ostringstream content;
  content << std::ifstream(path_ / name, std::ios::binary).rdbuf();
  return content.str();
}

void ScratchDirectory::Write(std::string_view name, std::string_view content) const {
  std::filesystem::create_directories((path_ / name).parent_path());
  std::ofstream(path_ / name, std::ios::binary) << content;
}

}  // namespace pellik
