/*
 * Adjusts the engine's options to the opponent it is about to play. Meeting a player by name fills
 * in the game's tags, then runs the adapting function of each list that holds the name. These
 * functions write straight into the shared option globals, and nothing here puts the earlier
 * values back. The ratings become a draw score that also depends on the computer flag, so the
 * opponent has to be met before the ratings are set.
 */
#include "driver/game/opponents.h"

#include <cctype>

#include "book/book_files.h"
#include "book/choice.h"
#include "book/learning.h"
#include "driver/console/command.h"
#include "driver/game/game.h"
#include "driver/game/resignation.h"
#include "engine/search/report.h"
#include "engine/state/number_text.h"
#include "engine/state/options.h"
#include "engine/state/output.h"

namespace pellik {
namespace {

void AdaptToAutoKibitz(const ListedPlayer& /*player*/) { report_options.kibitz_level = 4; }

void AdaptToNothing(const ListedPlayer& /*player*/) {}

void AdaptToComputer(const ListedPlayer& /*player*/) {
  PrintAndLog(kGeneral, "playing a computer!\n");
  shared.computer_opponent = true;
  search_options.usage = 0;
  book_options.book_width = 1;
}

// A titled player is spared the chatter and the playing out of lost or dead positions.
void AdaptToMaster(const char* title, int book_width, int resign_threshold, int resign_count) {
  PrintAndLog(kGeneral, "playing %s!\n", title);
  book_options.book_width = book_width;
  // The smaller threshold wins: 9 becomes 6 against a GM, while a 4 stays, and so does 0, which
  // turns resigning off.
  end_options.resign_threshold = std::min(end_options.resign_threshold, resign_threshold);
  end_options.resign_count = resign_count;
  end_options.accept_draws = 1;
  end_options.draw_count = 4;
  report_options.kibitz_level = 0;
}

void AdaptToGrandmaster(const ListedPlayer& /*player*/) { AdaptToMaster("a GM", 3, 6, 4); }
void AdaptToInternationalMaster(const ListedPlayer& /*player*/) { AdaptToMaster("an IM", 4, 9, 5); }

void AdaptToSpecialPlayer(const ListedPlayer& player) {
  PrintAndLog(kGeneral, "playing a special player!\n");
  // A book that cannot be opened is only reported; the personality is still loaded.
  if (!player.book.empty() && !UsePlayerBooks(player.book)) {
    PrintAndLog(kAlways, "Error!  unable to open %s for player %s.\n", player.book.c_str(), player.name.c_str());
  }
  if (!player.personality.empty()) ExecuteCommand("personality load " + player.personality);
}

// The effects of several lists add up in this order.
std::array<PlayerList, 6> player_lists = {{
    {"AK", AdaptToAutoKibitz},
    {"B", AdaptToNothing},
    {"C", AdaptToComputer},
    {"GM", AdaptToGrandmaster},
    {"IM", AdaptToInternationalMaster},
    {"SP", AdaptToSpecialPlayer},
}};

// The lead is the engine's rating minus the opponent's. A lower score makes the engine refuse more
// draws: at -20 it accepts one, later in the game, only when its value is -20 or worse.
int DrawScoreForLead(std::int64_t lead) {
  return lead < 0 ? 20 : lead < 100 ? 1 : lead < 300 ? -20 : lead < 500 ? -30 : -50;
}

}  // namespace

// The result points into the list itself, so a change made through it changes the list.
ListedPlayer* PlayerList::Find(std::string_view player) {
  const auto slot = std::ranges::find(slots, player, &ListedPlayer::name);
  return slot == slots.end() ? nullptr : &*slot;
}

PlayerList* FindPlayerList(std::string_view name) {
  const auto list = std::ranges::find(player_lists, name, &PlayerList::name);
  return list == player_lists.end() ? nullptr : &*list;
}

void MeetOpponent(const std::string& name) {
  // The side to move is taken to be the opponent's.
  const bool opponent_is_white = shared.side_to_move == kWhite;
  SetLastingTag(opponent_is_white ? &PgnTags::pgn_white : &PgnTags::pgn_black, name);
  SetLastingTag(opponent_is_white ? &PgnTags::pgn_black : &PgnTags::pgn_white, Format("Pellik %s", kVersion));
  PrintAndLog(kGeneral, "Pellik %s vs %s\n", kVersion, name.c_str());

  // A list holds a player as one word, and a program's name may go on with its version: "Fairy-Max 5.0b".
  std::string listed = name.substr(0, name.find_first_of(" \t"));
  // The cast matters because tolower is undefined for a negative char.
  for (char& letter : listed) letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  // Later lists overwrite earlier ones: a name in both C and GM ends with book width 3, not 1.
  // Tournament mode skips the lookup, but not the tags or the greeting.
  for (PlayerList& list : player_lists) {
    const ListedPlayer* const player = search_options.tournament_mode ? nullptr : list.Find(listed);
    if (player != nullptr) list.adapt(*player);
  }
  Print("tellicsnoalias kibitz Hello from Pellik v%s! (%d cpus)\n", kVersion, ThreadCount());
}

void MeetComputer() {
  AdaptToComputer({});
  UseComputerBooks();
  end_options.accept_draws = 1;
  end_options.resign_threshold = 5;
  offers.resign_counter = 4;
}

void SetRatings(int own, int opponent) {
  const bool are_unknown = own == 0 && opponent == 0;
  learn_options.own_rating = are_unknown ? 2500 : own;
  learn_options.opponent_rating = are_unknown ? 2300 : opponent;
  // Widened first, since the difference of two ints can overflow. The default ratings give 2500 -
  // 2300 = 200, hence a draw score of -20.
  const std::int64_t lead = std::int64_t{learn_options.own_rating} - learn_options.opponent_rating;
  search_options.draw_score = shared.computer_opponent ? 1 : DrawScoreForLead(lead);
  Log("Pellik's rating: %d.\nopponent's rating: %d.\n", learn_options.own_rating, learn_options.opponent_rating);
}

}  // namespace pellik
