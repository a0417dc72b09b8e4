/*
 * Keeps the lists of known players and takes in what is learned about the opponent: name, ratings,
 * and how much to say to whom. KeepPlayerList finds a list and either shows it or has EditList
 * work through the remaining words from left to right. A list is a fixed row of slots in which an
 * empty name marks a free one, a rule that showing, adding and removing all rely on. The other
 * commands check their arguments and pass the values on.
 */
#include "driver/commands/opponent_commands.h"

#include "book/book_files.h"
#include "driver/console/game_files.h"
#include "driver/game/opponents.h"
#include "engine/search/report.h"
#include "engine/state/output.h"

namespace pellik {
namespace {

void ShowList(const PlayerList& list) {
  const auto detail = [](const char* label, const std::string& path) { return path.empty() ? "" : label + path; };
  PrintAndLog(kGeneral, "%s List:\n", list.name);
  for (const auto& [name, book, personality] : list.slots) {
    if (name.empty()) continue;
    PrintAndLog(kGeneral, "%s\n", (name + detail("  book=", book) + detail("  personality=", personality)).c_str());
  }
}

// The slot is emptied where it stands and the others do not move up, so gaps can appear, which
// AddPlayer fills again. A name that is not listed is passed over in silence.
void RemovePlayer(PlayerList& list, const std::string& name) {
  ListedPlayer* const slot = list.Find(name);
  if (slot == nullptr) return;
  *slot = {};
  PrintAndLog(kGeneral, "%s removed from %s list.\n", name.c_str(), list.name);
}

ListedPlayer* AddPlayer(PlayerList& list, const std::string& name) {
  if (list.Find(name) != nullptr)
    PrintAndLog(kGeneral, "Warning: %s is already in %s list.\n", name.c_str(), list.name);
  // Looking for the empty name finds a free slot. The pointer returned leads into the list itself,
  // so that EditList can add files to the entry afterwards.
  ListedPlayer* const slot = list.Find("");
  if (slot == nullptr) {
    PrintAndLog(kGeneral, "ERROR!  %s list is full at %zu entries\n", list.name, PlayerList::kSlots);
    return nullptr;
  }
  *slot = {name, "", ""};
  PrintAndLog(kGeneral, "%s added to %s list.\n", name.c_str(), list.name);
  return slot;
}

// `kind` is "book" or "personality". False when the file cannot be read.
bool AssignFile(ListedPlayer& player, const std::string& kind, const std::string& name) {
  const bool is_book = kind == "book";
  const char* const extension = is_book ? ".bin" : ".tmx";
  // For a book, "gm" becomes "gm.bin" in the book directory. The whole path is stored, so a later
  // change of directory does not alter players already listed.
  const std::string path =
      (is_book ? books.book_path : directories.personality_path) + "/" + WithExtension(name, extension);
  // The file is opened just to see that it can be read, and closed again at once. The player's
  // entry stays as it was if it cannot.
  if (!File(path, FileMode::kRead)) {
    PrintAndLog(kAlways, "ERROR  %s file %s can not be opened\n", kind.c_str(), path.c_str());
    return false;
  }
  (is_book ? player.book : player.personality) = path;
  return true;
}

// `added` remembers the player of the latest "+" word, and "book" or "personality" applies to that
// one: "+Rook9 book sharp personality calm" gives both files to Rook9. If the list was full it is
// null, and those words are reported as errors. A bare "+" or "-" names nobody and is an error
// too.
void EditList(PlayerList& list, std::span<const std::string> words) {
  ListedPlayer* added = nullptr;
  for (auto word = words.begin(); word != words.end(); ++word) {
    const bool names_player = word->size() > 1;
    if (word->starts_with('-') && names_player) {
      RemovePlayer(list, word->substr(1));
    } else if (word->starts_with('+') && names_player) {
      added = AddPlayer(list, word->substr(1));
    } else if (*word == "clear") {
      list.slots = {};
    } else if ((*word == "book" || *word == "personality") && list.IsSpecial() && added != nullptr) {
      // The reference keeps hold of this word while the iterator moves on to the next one, the
      // file's name.
      const std::string& kind = *word;
      // A missing name or an unreadable file ends the whole command; the edits made before it
      // stand.
      if (++word == words.end() || !AssignFile(*added, kind, *word)) return;
    } else {
      Print("error, name must be preceeded by +/- flag.\n");
    }
  }
}

// All that follows the command word, for a name may be of several words: "name Fairy-Max 5.0b".
std::string RestOfLine(const Command& command) {
  const std::string& line = command.line;
  // The search begins behind the command word, and the separators after it are skipped. In "name
  // Fairy-Max 5.0b" that gives start 5 and end 18, so 14 characters are taken. If nothing follows,
  // start is npos, which must be caught before substr.
  const std::size_t start = line.find_first_not_of(" \t;=", line.find(command.Word(0)) + command.Word(0).size());
  const std::size_t end = line.find_last_not_of(" \t");
  return start == std::string::npos ? "" : line.substr(start, end + 1 - start);
}

int ChatterLevel(const Command& command) { return std::min(command.Number(1), 2 * ReportOptions::kWhisper - 1); }

}  // namespace

void KeepPlayerList(const Command& command) {
  const Command words = command.SplitAgain(kKeepSlashes);
  PlayerList* const list = FindPlayerList(words.Word(1));
  if (list == nullptr) return Print("usage:  list AK|B|C|GM|IM|P|SP +name1 -name2 etc\n");
  if (words.ArgumentCount() == 1) return ShowList(*list);
  EditList(*list, words.WordsFrom(2));
}

void NameOpponent(const Command& command) {
  if (!command.Lacks(1, "usage:  name <name>\n")) MeetOpponent(RestOfLine(command));
}

void TakeRatings(const Command& command) {
  if (!command.Lacks(2, "usage:  rating <pellik> <opponent>\n")) SetRatings(command.Number(1), command.Number(2));
}

void SetKibitzLevel(const Command& command) {
  if (!command.LacksCounts(1, "usage:  kibitz <level>\n")) report_options.kibitz_level = ChatterLevel(command);
}

void SetWhisperLevel(const Command& command) {
  if (command.LacksCounts(1, "usage:  whisper <level>\n")) return;
  // Whispering shares the field with kibitzing and is told apart by the added kWhisper, so the
  // later of the two commands replaces the earlier.
  report_options.kibitz_level = ChatterLevel(command) + ReportOptions::kWhisper;
}

void SetChannel(const Command& command) {
  constexpr std::size_t kLongestTitle = 31;
  // Split at blanks alone, so a title may hold characters that otherwise separate words, but it is
  // still a single word.
  const Command words = command.SplitAgain(kBlanks);
  if (words.Lacks(1, "usage:  channel <n> [title]\n")) return;
  // Channel 0 keeps the current channel, so the title can be changed alone. Without a title the
  // old one is cleared.
  if (words.Number(1) != 0) report_options.channel = words.Number(1);
  std::string title = words.Word(2);
  // The asterisks go before the title is cut, so they do not use up any of its 31 characters.
  std::erase(title, '*');
  report_options.channel_title = title.substr(0, kLongestTitle);
}

}  // namespace pellik
