// The ends of a game that the players choose: resigning, and offering and accepting draws. Each end sets the game's
// result and ends the game (driver/game/claims.h). Values are the engine's, and the engine is to move.
// A front end agrees a draw when both sides have offered one, and takes a result line for a claim by the rules alone;
// so under it the engine accepts an offer with one of its own, and plays on until the front end ends the game.
#pragma once

namespace pellik {

struct EndOptions {
  int resign_threshold = 9;  // in pawns; 0 for never
  int resign_count = 5;      // moves in a row that are that bad
  int draw_count = 5;        // moves in a row that are drawn, before an offer
  int accept_draws = 1;
  bool offer_draws = true;
};

inline EndOptions end_options;

struct Offers {
  int resign_counter = 0;
  int draw_counter = 0;
  bool draw_offer_received = false;  // to be answered after the next think
  bool engine_offered_draw = false;  // with its last move
};

inline Offers offers;

inline void ForgetOffers() { offers = {}; }
// An offer belongs to the position it was made in.
inline void ForgetDrawOffers() { offers.draw_offer_received = offers.engine_offered_draw = false; }

void ReceiveDrawOffer();
// True when the engine has accepted, and the game goes on until the front end ends it: the acceptance then stands as
// the engine's own offer with its move.
bool AnswerDrawOffer(int value);

void DecideResignOrDrawOffer(int value);

}  // namespace pellik
