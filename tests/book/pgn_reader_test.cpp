/*
 * Feeds PGN text line by line to the reader and compares what comes out with a compact notation.
 * LinesOf turns a string into the source of lines, and Tokens reads up to the end token, writing
 * each kind in its own brackets. One case reads with its own PgnTags to follow the tags from game
 * to game, and the last covers ParsePgnMove, which turns a single token into a move.
 */
#include "book/pgn_reader.h"

#include <sstream>

#include "tests/book/book_fixture.h"

namespace pellik {
namespace {

// The stream is held by a shared pointer, so the source can be copied and all copies continue from
// the same place. Line ends are stripped, and no value marks the end of the input.
PgnReader::LineSource LinesOf(const std::string& text) {
  return [stream = std::make_shared<std::istringstream>(text)]() -> std::optional<std::string> {
    std::string line;
    return std::getline(*stream, line) ? std::optional(line) : std::nullopt;
  };
}

// Tags as [name], results as <result>, suggestions as (move), play weights as move*weight.
std::string Tokens(const std::string& text, Suggestions suggestions = Suggestions::kSkip) {
  PgnTags tags;
  PgnReader reader(LinesOf(text), tags);
  std::string seen;
  for (PgnToken token = reader.ReadPgnToken(suggestions); token.kind != PgnToken::kEnd;
       token = reader.ReadPgnToken(suggestions)) {
    if (!seen.empty()) seen += ' ';
    if (token.kind == PgnToken::kMove) seen += token.text;
    if (token.IsTag()) seen += Format("[%s]", token.text.c_str());
    if (token.kind == PgnToken::kResult) seen += Format("<%s>", token.text.c_str());
    if (token.kind == PgnToken::kSuggestion) seen += Format("(%s)", token.text.c_str());
    if (token.play_weight != 0) seen += Format("*%d", token.play_weight);
  }
  return seen;
}

TEST(PgnReader, FindsTheMovesAmongNumbersCommentsAndVariations) {
  // Leading digits are dropped as a move number, which is why "2-0" leaves "-0" while real results
  // stay whole. The text with zero bytes needs its length, as it would otherwise end at the first
  // one. A play weight must stand on the line of its move, and a % hides a line only as its first
  // character, a byte order mark aside.
  const std::pair<std::string, const char*> cases[] = {
      {"12.e4 12. 12...Nf6 $3 ! *", "e4 Nf6 <*>"},
      {"0-0 0-0-0 O-O 9.0-0 9...0-0-0+", "0-0 0-0-0 O-O 0-0 0-0-0+"},
      {"1-0 0-1 1/2-1/2 2-0", "<1-0> <0-1> <1/2-1/2> -0"},
      {"e4 +- Nc6 N Nf6 +/- -/+ += =+ = !! ?? !? ?! \xC2\xB1 -- -+ exd6 ep Bc5", "e4 Nc6 Nf6 -- exd6 Bc5"},
      {std::string("e4\0 e5\0\0Nf3\0", 12), "e4 e5 Nf3"},
      {"[Event \"x\"] [SetUp \"1\"]\t[FEN \"8/8 w\"] e4\n[Round \"\\\\\"] [White] Nf3",
       "[Event] [SetUp] [8/8 w] e4 [Round] []"},
      {"e4{good}e5(c5 (e6) Nf3)2.Nf3$1 Nc6!?", "e4 e5 Nf3 Nc6!?"},
      {"e4 {one ( [ :-)\n[%clk 1:00]} e5 ({)} c5) Nf3", "e4 e5 Nf3"},
      {"e4; not e6 {\ne5\r\n", "e4 e5"},
      {"e4 {never closed e5", "e4"},
      {"\xEF\xBB\xBF[Event \"A\"]\n  [Site]\ne4\n\xEF\xBB\xBF[FEN \"8/8 w\"]", "[Event] [] e4 [8/8 w]"},
      {"e4 {play 70} e5\nd4{play 5}\nc4\n{play 9}", "e4*70 e5 d4*5 c4"},
      {"e4 {best} e5 {play 5}", "e4*5 e5*5"},
      {"% e4 {\nexd6 e.p. -- Z0 %\n%\n\xEF\xBB\xBF% d4\n % c4", "exd6 -- Z0 c4"},
  };
  for (const auto& [text, tokens] : cases) EXPECT_EQ(Tokens(text), tokens) << text;
}

TEST(PgnReader, ALineMayBeOfAnyLength) {
  std::string moves = "Nf3";
  while (moves.size() < 5000) moves += " Nf6 Ng1 Ng8 Nf3";
  EXPECT_EQ(Tokens(moves), moves);
}

TEST(PgnReader, SuggestsTheFirstWordOfEachCommentThatCouldBeAMove) {
  // In each comment words that cannot be moves, such as +0.5 or $2, are passed over, and a nested
  // variation gives no suggestion of its own. The move number stays in the text. The unclosed {a3
  // suggests nothing.
  EXPECT_EQ(Tokens("e5 (12...Nf6 13.d4 (c4)) {+0.5 0-0} {1.25} {\n$2 d5 }Nf3 {a3", Suggestions::kReport),
            "e5 (12...Nf6) (0-0) (d5) Nf3");
}

TEST(PgnReader, ACommentThatIsNeverClosedCostsAHundredLines) {
  std::string tokens;
  EXPECT_EQ(OutputOf([&] { tokens = Tokens("e4\ne5 { oh" + std::string(99, '\n') + "Nf3\n[Site \"?\"]\nd4"); }),
            "ERROR.  comment spans over 100 lines, starting at line 2\n");
  EXPECT_EQ(tokens, "e4 e5 [Site] d4");
}

TEST(PgnReader, TagsAreKeptByTheirExactNamesAndForOneGameOnly) {
  PgnTags tags;
  // EventDate, WhiteTitle and the like must not fill the fields of Date and White. The second game
  // has a FEN but no moves, so its tags must be gone when the third begins. The backslash before
  // the closing quote of Site belongs to the value.
  PgnReader reader(LinesOf("[FEN \"first\"]\n[Event \"The \\\"Open\\\"\"]\n[EventDate \"1\"]\n[White \"Ann\"]\n"
                           "[WhiteTitle \"GM\"]\n[WhiteElo \"2400\"]\n[Site \"C:\\\"]\n\ne4 *\n"
                           "[Event \"No moves\"]\n[FEN \"second\"]\n[Round \"2\"]\n"
                           "[Event \"Last\"]\nd4 1-0\nc4"),
                   tags);
  const auto read_to_move = [&] {
    while (reader.ReadPgnToken().kind != PgnToken::kMove) continue;
    return Format("%s|%s|%s|%s|%s|%s|%s", tags.pgn_event.c_str(), tags.pgn_date.c_str(), tags.pgn_white.c_str(),
                  tags.pgn_white_elo.c_str(), tags.pgn_site.c_str(), tags.pgn_round.c_str(),
                  reader.fen().value_or("").c_str());
  };
  EXPECT_EQ(read_to_move(), "The \"Open\"|????.??.??|Ann|2400|C:\\|?|first");
  EXPECT_EQ(read_to_move(), "Last|????.??.??|unknown||?|?|");
  // A game that follows a result without tags of its own.
  EXPECT_EQ(read_to_move(), "?|????.??.??|unknown||?|?|");
  EXPECT_EQ(reader.game_count(), 4);
}

TEST(PgnReader, ParsesATokenWithOrWithoutItsNumberAndInSilence) {
  // The attack tables must be ready before sliding pieces move, and this case has no fixture to
  // prepare them.
  InitMagicAttacks();
  FullPosition full = InitialPosition();
  for (const char* text : {"e4", "e5", "Nf3", "Nf6", "Be2", "Be7"}) full = After(full, ParsePgnMove(full, text));
  // White can castle here, so "1-0" giving no move shows that a result is not mistaken for
  // castling. Text that is no legal move gives the null move, and the empty output below proves
  // that no complaint is printed.
  const std::pair<const char*, const char*> cases[] = {{"4.Nxe5", "Nxe5"}, {"0-0", "O-O"},  {"4.0-0", "O-O"},
                                                       {"1-0", "null"},    {"-0", "null"},  {"/2-1/2", "null"},
                                                       {"Ke3", "null"},    {"exit", "null"}};
  EXPECT_EQ(OutputOf([&] {
              for (const auto& [token, san] : cases)
                EXPECT_EQ(FormatSan(full, ParsePgnMove(full, token)), san) << token;
            }),
            "");
}

}  // namespace
}  // namespace pellik
