// The lists of players that the operator keeps, and how the engine adapts to an opponent for one game.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace pellik {

struct ListedPlayer {
  std::string name;  // empty for a free slot; found only when written in lower case
  std::string book;
  std::string personality;
};

struct PlayerList {
  static constexpr std::size_t kSlots = 128;

  const char* name;
  void (*adapt)(const ListedPlayer& player);
  std::array<ListedPlayer, kSlots> slots{};

  // The first slot with that name; for an empty name, the first free one.
  ListedPlayer* Find(std::string_view player);
  // Only special players have books and personalities of their own.
  bool IsSpecial() const { return std::string_view(name) == "SP"; }
};

PlayerList* FindPlayerList(std::string_view name);

// The name goes into the game's tags, and its first word is looked up in the lists.
void MeetOpponent(const std::string& name);
void MeetComputer();

// Against a weaker opponent a draw is a loss.
void SetRatings(int own, int opponent);

}  // namespace pellik
