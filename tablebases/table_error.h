// Why a compressed file, or a block of one, was refused.
#pragma once

namespace pellik::tablebases {

// These values fill the low byte of a TableError, so a new kind must stay below 256 or it would
// spill into the site.
enum class ErrorKind { kNone = 0, kReadFailed = 2, kOutOfMemory = 5, kCorrupt = 6, kBadArgument = 7 };

// The site tells the checks apart; the user is told only the kind.
constexpr int ErrorCode(int site, ErrorKind kind) { return site << 8 | static_cast<int>(kind); }

// Two checks of one kind need different sites, or their codes would be equal and could not be told
// apart. A caller that drops a returned TableError gets a compiler warning.
enum class [[nodiscard]] TableError{
    kNone = 0,

    kCodeTooLong = ErrorCode(336, ErrorKind::kCorrupt),
    kLoneCodeTooLong = ErrorCode(347, ErrorKind::kCorrupt),
    kCodeUnpaired = ErrorCode(363, ErrorKind::kCorrupt),
    kCodeSpaceMisfilled = ErrorCode(367, ErrorKind::kCorrupt),
    kBadLengthWidth = ErrorCode(440, ErrorKind::kCorrupt),
    kZeroRunTooLong = ErrorCode(447, ErrorKind::kCorrupt),
    kRunTooLong = ErrorCode(491, ErrorKind::kCorrupt),

    kShortHeader = ErrorCode(708, ErrorKind::kReadFailed),
    // Counts as a failed read, so Describe in registration.cpp words it as "read error" and not
    // "file broken".
    kBadSignature = ErrorCode(711, ErrorKind::kReadFailed),
    kBadSizes = ErrorCode(720, ErrorKind::kCorrupt),
    kBadDistanceCount = ErrorCode(723, ErrorKind::kCorrupt),
    kBadFormatCode = ErrorCode(728, ErrorKind::kCorrupt),
    kNoMemoryForSection = ErrorCode(731, ErrorKind::kOutOfMemory),
    kShortSection = ErrorCode(736, ErrorKind::kReadFailed),
    kBadCrc = ErrorCode(742, ErrorKind::kCorrupt),
    kBadBlockCount = ErrorCode(750, ErrorKind::kCorrupt),
    kNoMemoryForTable = ErrorCode(764, ErrorKind::kOutOfMemory),
    kOffsetTooLarge = ErrorCode(790, ErrorKind::kCorrupt),
    kBadCodeLengths = ErrorCode(815, ErrorKind::kCorrupt),
    kBadBlockCode = ErrorCode(822, ErrorKind::kCorrupt),

    kNoSuchBlock = ErrorCode(904, ErrorKind::kBadArgument),
    kSeekFailed = ErrorCode(915, ErrorKind::kReadFailed),
    kShortBlock = ErrorCode(917, ErrorKind::kReadFailed),
    kBadMatch = ErrorCode(950, ErrorKind::kCorrupt),
    kBlockOverrun = ErrorCode(955, ErrorKind::kCorrupt),
};

constexpr bool Failed(TableError error) { return error != TableError::kNone; }
// The mask drops the site: kBadCrc is 742 * 256 + 6 = 189958, whose low byte 6 is kCorrupt.
// TableError::kNone yields ErrorKind::kNone.
constexpr ErrorKind KindOf(TableError error) { return static_cast<ErrorKind>(static_cast<int>(error) & 0xFF); }

}  // namespace pellik::tablebases
