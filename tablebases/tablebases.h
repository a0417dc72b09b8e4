// The endgame tablebases: exact results for positions of three to six men, read from table files.
//
// This is all that the rest of the program needs of them. Any number of threads may probe at once; registering the
// files and installing the cache must wait until none does. Nothing is read or allocated before InitTablebases.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "tablebases/index/query.h"

namespace pellik::tablebases {

inline constexpr int tb_unavailable = 32767;

// Forgets all tables, then registers those found in a list of directories separated by "," or ";". Answers the number
// of men, kings included, of the largest (3 to 6), or 0 when there is none. A file that is found but cannot be used
// ends the process with a message and exit code 1.
int InitTablebases(std::string_view path_list);

// Installs an empty block cache, without which every probe answers tb_unavailable. The buffer must be aligned for
// pointers and stay alive until another is installed; all but a sliver of it is left untouched until blocks are read
// into it. A block takes 8284 bytes. False when the buffer is too small even for the 56 that describe one.
bool SetTablebaseCache(std::span<std::byte> buffer);

// The bytes held for decoding the compressed files among those registered.
std::size_t TablebaseMemory();

// The tablebase value v of the position, for the side to move:
//   0               a draw
//   1 to 32766      it mates in 32767 - v moves
//   -32766 to -1    it is mated in v + 32766 moves
//   tb_unavailable  no table has the position, or its entry cannot be read
// Any position may be asked for, though the value of an illegal one means nothing.
int ProbeTablebases(const Query& query);

}  // namespace pellik::tablebases
