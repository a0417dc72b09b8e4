/*
 * Holds the fast move routines to slow, plain ones: making a move to rebuilding the position,
 * legality shortcuts to playing the move out, and the reading of moves to their writing. Several
 * tests run inside Wander, which plays random legal games and hands each position with its legal
 * moves to a check. Others use hand-made positions for cases that random play seldom reaches, with
 * expected results worked out beforehand.
 */
#include <random>
#include <set>

#include "engine/moves/draw_rules.h"
#include "engine/moves/exchange.h"
#include "engine/moves/generate.h"
#include "engine/moves/king_lines.h"
#include "engine/moves/legality.h"
#include "engine/moves/make_move.h"
#include "tests/support/engine_fixture.h"

namespace pellik {
namespace {

using MovesTest = EngineFixture;

// Depth 0 counts the path that led there, so depth 1 gives the number of legal moves, 20 from the
// initial position. A position without legal moves before the full depth adds nothing.
std::uint64_t CountPaths(const FullPosition& full, int depth) {
  if (depth == 0) return 1;
  std::uint64_t paths = 0;
  for (const Move move : GenLegalMoves(full)) paths += CountPaths(After(full, move), depth - 1);
  return paths;
}

// A multiset ignores the order of generation but still tells a move generated twice from one
// generated once.
std::multiset<std::uint32_t> AsSet(const Move* first, const Move* last) {
  std::multiset<std::uint32_t> words;
  for (; first != last; ++first) words.insert(first->word);
  return words;
}

// Calls `visit` for every position of some random games.
template <typename Visit>
void Wander(Visit visit) {
  // The fixed seed replays the same games on each run, so a failure can be repeated.
  std::mt19937 random(2);
  for (int game = 0; game < 40; ++game) {
    FullPosition full = game % 2 == 0 ? Fen(kBusyFen) : InitialPosition();
    // Stops at the first position that fails, since its successors would probably repeat the same
    // fault many times over.
    for (int ply = 0; ply < 80 && !testing::Test::HasFailure(); ++ply) {
      const MoveList legal = GenLegalMoves(full);
      // Also keeps the remainder below from dividing by zero. It means that `visit` never gets a
      // position of mate or stalemate.
      if (legal.count == 0) break;
      visit(full, legal);
      full = After(full, legal.moves[random() % legal.count]);
    }
  }
}

TEST_F(MovesTest, CountsThePathsFromTheInitialPosition) { EXPECT_EQ(CountPaths(InitialPosition(), 4), 197'281U); }

TEST_F(MovesTest, MakingAgreesWithRebuildingAndTakingBackRestoresEverything) {
  Wander([](const FullPosition& full, const MoveList& legal) {
    SearchTree& tree = PutOnRootTree(full);
    for (const Move move : legal) {
      PlayMove(tree, kRootPly, move, full.wtm);
      // Compares the board and keys updated step by step with ones built afresh from the board and
      // the state stored for the next ply.
      EXPECT_EQ(tree.position, RebuildPosition(tree.position.board, tree.ply_state[kRootPly + 1])) << FormatFen(full);
      TakeBackMove(tree, kRootPly, move, full.wtm);
      // The same tree serves every move in the list, so anything not restored would also spoil the
      // moves that follow.
      EXPECT_EQ(tree.position, full.position) << FormatFen(full);
    }
  });
}

TEST_F(MovesTest, EveryShortCutAgreesWithMakingTheMove) {
  Wander([](const FullPosition& full, const MoveList& legal) {
    for (const Move move : GenPseudoLegalMoves(full)) {
      // The slow answer that the shortcuts are measured against: make the move, then see whether
      // the mover's king is attacked.
      const bool is_safe = !IsInCheck(After(full, move).position, full.wtm);
      EXPECT_EQ(LeavesKingSafe(full.position, full.wtm, move), is_safe) << FormatFen(full);
      // The two warnings may be false alarms but must not miss anything. A move that exposes the
      // king has to be warned of only when the side is not already in check, and a checking move
      // only when it is legal.
      const auto expect_warned = [&](const auto& lines) {
        EXPECT_TRUE(is_safe || IsInCheck(full) || lines.MayExposeKing(move)) << FormatFen(full);
        EXPECT_TRUE(!IsInCheck(After(full, move)) || !is_safe || lines.MayGiveCheck(move)) << FormatFen(full);
      };
      full.wtm == kWhite ? expect_warned(KingLines<kWhite>(full.position, full.state))
                         : expect_warned(KingLines<kBlack>(full.position, full.state));
    }
    if (!IsInCheck(full)) return;
    std::array<Move, kMaxMoves> evasions;
    const auto generate = full.wtm == kWhite ? GenEvasionMoves<kWhite> : GenEvasionMoves<kBlack>;
    // Evasions must be exactly the legal moves, neither pseudo-legal extras nor repeats, since the
    // multisets are compared whole.
    EXPECT_EQ(AsSet(evasions.data(), generate(full.position, full.state, evasions.data())),
              AsSet(legal.begin(), legal.end()));
  });
}

// The remembered moves come from both sides and from earlier positions and games, so they include
// moves of absent pieces and of the wrong colour. IsPseudoLegal must accept one just where the
// generator would produce it once.
TEST_F(MovesTest, ARememberedMoveOfEitherSideFitsOnlyWhereItWouldBeGenerated) {
  std::set<std::uint32_t> remembered;
  Wander([&](const FullPosition& full, const MoveList& legal) {
    for (const Move move : legal) remembered.insert(move.word);
    // Testing every remembered move in every position would take long, so this is done only while
    // the size of the set is a multiple of 8.
    if (remembered.size() % 8 != 0) return;
    const MoveList list = GenPseudoLegalMoves(full);
    const auto fits = full.wtm == kWhite ? IsPseudoLegal<kWhite> : IsPseudoLegal<kBlack>;
    for (const std::uint32_t word : remembered) {
      EXPECT_EQ(fits(full.position, full.state, {word}), std::ranges::count(list, Move{word}) == 1) << FormatFen(full);
    }
  });
}

// The pawn on d5 gives check, and c5xd6 removes it. With a bishop on b7 that capture also opens
// the diagonal through c6 and d5 to the king on e4, so it is no evasion.
TEST_F(MovesTest, AnEnPassantEvasionMustNotUncoverTheKing) {
  const auto has_en_passant = [](const FullPosition& full) {
    std::array<Move, kMaxMoves> list;
    return std::any_of(list.data(), GenEvasionMoves<kWhite>(full.position, full.state, list.data()),
                       [](Move move) { return move.piece() == kPawn && move.to() == kD6; });
  };
  EXPECT_TRUE(has_en_passant(Fen("7k/8/8/2Pp4/4K3/8/8/8 w - d6")));
  EXPECT_FALSE(has_en_passant(Fen("7k/1b6/8/2Pp4/4K3/8/8/8 w - d6")));
}

// The gain is material for White after the best recaptures. For exd5 it is a knight less a pawn,
// 300 - 100 = 200; for Qxd5 on a guarded pawn it is 100 - 900 = -800. The last two differ by one
// black rook: the second white rook makes up for the first, giving 100, until a second defender
// makes it 100 - 500 = -400.
TEST_F(MovesTest, ExchangesAreFollowedThroughBatteries) {
  const std::tuple<const char*, const char*, int> cases[] = {
      {"4k3/8/2p5/3n4/4P3/8/8/4K3 w", "exd5", 200},    {"4k3/8/2p5/3p4/8/8/8/3QK3 w", "Qxd5", -800},
      {"4k3/8/2p5/8/8/8/8/3RK3 w", "Rd5", -500},       {"3rk3/8/8/3p4/8/8/3R4/3RK3 w", "Rxd5", 100},
      {"3rk3/3r4/8/3p4/8/8/3R4/3RK3 w", "Rxd5", -400},
  };
  for (const auto& [fen, text, gain] : cases) {
    EXPECT_EQ(EvaluateExchange<kWhite>(Fen(fen).position, MoveIn(Fen(fen), text)), gain) << fen;
  }
}

TEST_F(MovesTest, EveryMoveIsReadAsItIsWritten) {
  // Both settings of the global `output_long` are tried, because what FormatSan writes in either
  // must be read back as the same move.
  for (const bool is_long : {true, false}) {
    output_long = is_long;
    Wander([](const FullPosition& full, const MoveList& legal) {
      for (const Move move : legal) {
        const std::string san = FormatSan(full, move);
        EXPECT_EQ(ParseMoveSilently(full, san), move) << FormatFen(full);
        EXPECT_TRUE(IsWrittenAsMove(san)) << san;
      }
    });
  }
}

TEST_F(MovesTest, TextsAreReadInManyFormsAndWrittenInTheShortest) {
  const FullPosition full = Fen("2r3k1/1P3ppp/8/R7/8/2p5/1P3N2/RN2K2R w K");
  const std::pair<const char*, const char*> moves[] = {
      {"nd2", "Nd2"},         {"bxc3", "bxc3"}, {"bc", nullptr}, {"Nb1c3!?", "Nxc3"}, {"R1a3", "R1a3"},
      {"Rhf1", "Rf1"},        {"0-0", "O-O"},   {"e1g1", "O-O"}, {"b8n", "b8=N"},     {"b7c8q", "bxc8=Q#"},
      {"bxc8=R+", "bxc8=R#"}, {"O-O#?", "O-O"}, {"O-O++", "O-O"}};
  for (const auto& [text, written] : moves) {
    const Move move = ParseMoveSilently(full, text);
    // FormatSan writes "null" when there is no move, as for "bc", which could be bxc8 or bxc3.
    // Such a text still has to count as written like a move.
    EXPECT_EQ(FormatSan(full, move), written == nullptr ? "null" : written) << text;
    EXPECT_TRUE(IsWrittenAsMove(text)) << text;
  }
  // Ra3 fits the rooks on a1 and a5, and b8 fits four promotions. The knight's move to d2 exists
  // but gives no check, so its "+" makes it illegal; the "!" is dropped before the complaint.
  const std::pair<const char*, const char*> faults[] = {{"Ra3", "Illegal move (ambiguous): Ra3\n"},
                                                        {"b8", "Illegal move (ambiguous): b8\n"},
                                                        {"b7b8", "Illegal move: b7b8\n"},
                                                        {"Nd2+!", "Illegal move: Nd2+\n"},
                                                        {"o-o-o", "Illegal move: o-o-o\n"},
                                                        {"Zz4", "Illegal move (unrecognizable): Zz4\n"},
                                                        {"O-O+x", "Illegal move (unrecognizable): O-O+x\n"}};
  for (const auto& fault : faults) EXPECT_EQ(OutputOf([&] { ParseMoveText(full, fault.first); }), fault.second);
  // An illegal move is still a move; a word that no move is written like may be a command.
  for (const char* text : {"Ra3", "b7b8", "Nd2+!", "o-o-o", "O-O+x", "Ke9", "+", "exd6e.p."}) {
    EXPECT_TRUE(IsWrittenAsMove(text)) << text;
  }
  for (const char* text : {"Zz4", "cores", "memory", "pause", "option", "egtpath", "SP", "!?"}) {
    EXPECT_FALSE(IsWrittenAsMove(text)) << text;
  }
}

// Other programs write the long form with "-" or "x" between the squares, with or without the piece letter, and may
// mark en passant on the move.
TEST_F(MovesTest, EveryMoveIsReadInTheLongFormsOfOtherPrograms) {
  Wander([](const FullPosition& full, const MoveList& legal) {
    for (const Move move : legal) {
      const std::string from = SquareName(move.from());
      const std::string to = SquareName(move.to());
      const std::string letter(move.piece() == kPawn ? 0 : 1, kPieceLetters[move.piece()]);
      const std::string promote(move.promote() == kNoPiece ? 0 : 1, kPieceLetters[move.promote()]);
      const char joint = move.captured() == kNoPiece ? '-' : 'x';
      // The first form has the piece letter and "x" for captures, as in Ng1-f3; the second has no
      // letter and "-" even for a capture, as in g1-f3.
      for (const std::string& text :
           {Format("%s%s%c%s%s", letter.c_str(), from.c_str(), joint, to.c_str(), promote.c_str()),
            Format("%s-%s%s", from.c_str(), to.c_str(), promote.c_str())}) {
        EXPECT_EQ(ParseMoveSilently(full, text), move) << text << " in " << FormatFen(full);
        EXPECT_TRUE(IsWrittenAsMove(text)) << text;
      }
      if (move.piece() != kPawn || move.captured() == kNoPiece || move.promote() != kNoPiece) continue;
      // A pawn that captures onto an empty square takes en passant. The mark must be accepted
      // there and refused on any other pawn capture.
      const bool is_en_passant = !full.position.IsOccupied(move.to());
      for (const std::string& text :
           {Format("%s%sep", from.c_str(), to.c_str()), Format("%cx%se.p.", FileLetter(move.from()), to.c_str())}) {
        EXPECT_EQ(ParseMoveSilently(full, text), is_en_passant ? move : kNoMove) << text << " in " << FormatFen(full);
        EXPECT_TRUE(IsWrittenAsMove(text)) << text;
      }
    }
  });
}

// The marks on a long form are held to as on any other: a check that is not given, an en passant that is not taken.
TEST_F(MovesTest, TheLongFormsKeepToTheirMarks) {
  const FullPosition full = Fen("4k3/7R/5p2/3pPN2/8/5N1R/8/4K2R w K d6");
  const std::pair<const char*, const char*> moves[] = {
      {"Rh7-h8+", "Rh8+"}, {"h7-h5+", "null"}, {"e5xd6e.p.", "exd6"}, {"e5xd6e.p.+", "null"}};
  for (const auto& [text, written] : moves) EXPECT_EQ(FormatSan(full, ParseMoveSilently(full, text)), written) << text;
  // Knights on f3 and f5 both reach d4, but a long form needs the whole square of origin, so Nf-d4
  // is not recognized. The capture on f6 is an ordinary one, which makes its mark false.
  const std::pair<const char*, const char*> faults[] = {{"Nf-d4", "Illegal move (unrecognizable): Nf-d4\n"},
                                                        {"N-d4", "Illegal move (unrecognizable): N-d4\n"},
                                                        {"exf6ep", "Illegal move: exf6ep\n"}};
  for (const auto& fault : faults) EXPECT_EQ(OutputOf([&] { ParseMoveText(full, fault.first); }), fault.second);
}

// The men stand on the fourth rank between two kings. Bishops on a4, c4 and e4 share one colour of
// square and can never mate, whoever owns them, while bishops on a4 and b4 do not. Two knights, or
// one on each side, cannot force mate, but a mate can be constructed, so the game is not dead.
TEST_F(MovesTest, MateIsImpossibleOnlyWhenNoneCanBeConstructed) {
  const std::pair<const char*, bool> cases[] = {{"8", true},    {"N7", true},   {"B1b1B3", true}, {"Bb6", false},
                                                {"Nb6", false}, {"NN6", false}, {"Nn6", false},   {"P7", false}};
  for (const auto& [men, is_dead] : cases) {
    EXPECT_EQ(IsMateImpossible(Fen(Format("3k4/8/8/8/%s/8/8/4K3 w", men)).position), is_dead) << men;
  }
}

}  // namespace
}  // namespace pellik
