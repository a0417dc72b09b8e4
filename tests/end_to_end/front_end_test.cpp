// The engine under a front end, which speaks to it while it searches.

#include "tests/end_to_end/dialogue.h"

namespace pellik {
namespace {

// The parameter is the number of threads.
class FrontEnd : public testing::TestWithParam<int> {
 protected:
  FrontEnd() {
    engine.Send("xboard\nprotover 2\nnew\npost\ndisplay general\nnoise 0\nst 9999");
    engine.Await("feature done=1\n");
  }
  ~FrontEnd() override {
    engine.Send("quit");
    EXPECT_THAT(engine.Finish(), Not(HasSubstr("ERROR")));
    EXPECT_EQ(engine.ExitCode(), 0);
  }

  // Until the search is well under way.
  void AwaitDepth() { engine.Await("\t 6 "); }

  std::string AwaitLineAfter(const char* lead) {
    engine.Await(lead);
    std::string rest = engine.Await("\n");
    return rest.substr(0, rest.size() - 1);
  }

  // Has the engine answer 1. e4 and start to ponder; answers the move that it expects.
  std::string ReachPondering() {
    engine.Send("hard\ne4");
    AwaitDepth();
    engine.Send("?");
    engine.Await("\nmove ");
    return AwaitLineAfter("Hint: ");
  }

  // The half-moves of the game, once the engine has done all that it has been told.
  std::string History() {
    engine.Send("history\nping 77");
    engine.Await("white       black\n");
    return engine.Await("pong 77\n");
  }

  ScratchDirectory home;
  EngineProcess engine{home, {"mt=" + std::to_string(GetParam()), "ponder off"}};
};

INSTANTIATE_TEST_SUITE_P(Threads, FrontEnd, testing::Values(1, 2, 4, 8), testing::PrintToStringParamName());

TEST_P(FrontEnd, APonderHitGoesOnAsTheThinkAndSurvivesAForce) {
  const std::string expected = ReachPondering();
  engine.Send("ping 0");
  engine.Await("pong 0\n");
  engine.Send("time 500000\notim 500000\n" + expected);
  engine.Await("predicted move made.\n");
  engine.Send("force\nping 1");
  EXPECT_THAT(engine.Await("pong 1\n"), HasSubstr("\nmove "));
  EXPECT_THAT(History(), HasSubstr("  2  " + expected));
  engine.Send("undo\nping 2");
  EXPECT_THAT(engine.Await("pong 2\n"), Not(HasSubstr("pondering")));
}

TEST_P(FrontEnd, APonderMissStartsANewThink) {
  ASSERT_NE(ReachPondering(), "Ke2");
  engine.Send("Ke9\nsavepos");
  engine.Await("Illegal move: Ke9\n");
  EXPECT_THAT(AwaitLineAfter("setboard "), testing::EndsWith("/PPPP1PPP/RNBQKBNR w KQkq"));
  engine.Send("Ke2");
  engine.Await("time limit");
  engine.Send("?");
  engine.Await("\nmove ");
  EXPECT_THAT(History(), HasSubstr("  2  Ke2"));
}

// A word that no move is written like is not taken for the opponent's, and the search goes on.
TEST_P(FrontEnd, ACommandThatItLacksLeavesThePonderSearchAlone) {
  const std::string expected = ReachPondering();
  engine.Send("cores 2\npause\nping 1");
  const std::string answers = engine.Await("pong 1\n");
  EXPECT_THAT(answers, HasSubstr("Error (unknown command): cores\n"));
  EXPECT_THAT(answers, HasSubstr("Error (unknown command): pause\n"));
  EXPECT_THAT(answers, Not(HasSubstr("Illegal")));
  engine.Send(expected);
  engine.Await("predicted move made.\n");
  engine.Send("?");
  engine.Await("\nmove ");
}

// The front end's null move is never the move pondered on: it is the opponent's pass, and the engine thinks anew.
TEST_P(FrontEnd, APassEndsThePonderSearchAndIsAnswered) {
  ReachPondering();
  engine.Send("@@@@\nping 1\n?");
  const std::string answers = engine.Await("pong 1\n");
  ASSERT_THAT(answers, Not(HasSubstr("Error")));
  EXPECT_THAT(answers, HasSubstr("time limit"));
  EXPECT_THAT(answers, HasSubstr("\nmove "));
  EXPECT_THAT(History(), HasSubstr("  2  pass        "));
}

// The front end says so when the user switches pondering off, whatever the engine is doing.
TEST_P(FrontEnd, EasyDuringAThinkLeavesTheThinkButNotThePondering) {
  engine.Send("hard\ne4");
  AwaitDepth();
  engine.Send("easy\nnoise 0");
  const std::string answers = engine.Await("Black(1): noise 0\n");
  EXPECT_THAT(answers, HasSubstr("pondering disabled.\n"));
  EXPECT_THAT(answers, Not(testing::AnyOf(HasSubstr("move "), HasSubstr("not legal"))));
  engine.Send("?");
  engine.Await("\nmove ");
  engine.Send("hint\nping 1");
  EXPECT_THAT(engine.Await("pong 1\n"), Not(testing::AnyOf(HasSubstr("Hint"), HasSubstr("[pondering]"))));
}

TEST_P(FrontEnd, APonderSearchThatEndsByItselfIsKeptForItsMoveAlone) {
  for (const bool is_hit : {true, false}) {
    engine.Send("new\nhard\nsd 5\ndisplay stats\ne4");
    const std::string expected = AwaitLineAfter("Hint: ");
    engine.Await("  fh=");
    engine.Send(is_hit ? expected : "ponder Ke2\nKe2");
    const std::string reply = engine.Await("move ");
    EXPECT_EQ(reply.find("time limit") == std::string::npos, is_hit);
    // What that search has posted came before the opponent's move, which the front end takes for thinking of another.
    EXPECT_THAT(reply, HasSubstr("\t 5 "));
    engine.Send("force\nping 1");
    engine.Await("pong 1\n");
  }
}

// While it ponders the helpers stay between searches, so a new count ends some of them or starts more.
TEST_P(FrontEnd, TheThreadCountChangesWhilePondering) {
  ReachPondering();
  for (const int threads : {2, 8, 4}) {
    engine.Send("mt " + std::to_string(threads));
    engine.Await("max threads set to " + std::to_string(threads) + "\n");
    engine.Await("Hint: ");
    engine.Await("\t");  // the search goes on from the depth that it had reached
  }
  engine.Send("new\ngo");
  AwaitDepth();
  engine.Send("?");
  engine.Await("\nmove ");
}

TEST_P(FrontEnd, WhatStopsAThinkIsDoneAfterTheMove) {
  engine.Send("go");
  AwaitDepth();
  engine.Send("ping 0\nundo\nxyzzy\nbench\negtb\ncache 1M\nbook off\nmine create x.pgn 9\nsavepos\nmt 3");
  const std::string refusals = engine.Await("max threads set to 3\n");
  EXPECT_THAT(refusals, HasSubstr("unrecognized/illegal command: xyzzy"));
  EXPECT_THAT(refusals, HasSubstr("setboard rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq\n"));
  EXPECT_THAT(refusals, HasSubstr("pong 0\n"));
  for (const char* line : {"undo", "bench", "egtb", "cache 1M", "book off", "x.pgn 9"}) {
    EXPECT_THAT(refusals, HasSubstr(std::string(line) + "\ncommand not legal now.\n"));
  }

  engine.Send("go");
  AwaitDepth();
  engine.Send("new");
  engine.Await("\nmove ");
  EXPECT_EQ(History(), "pong 77\n");
}

TEST_P(FrontEnd, EchoesALineWithTheMoveNumberOfTheGame) {
  engine.Send("e4");
  AwaitDepth();
  engine.Send("noise 0");
  engine.Await("Black(1): noise 0\n");
  engine.Send("?");
  engine.Await("\nmove ");
  engine.Send("hard");
  engine.Await("[pondering]\n");
  engine.Send("noise 0");
  engine.Await("White(2): noise 0\n");
}

TEST_P(FrontEnd, SettingsMayChangeInMidSearch) {
  engine.Send("setboard r1bqk2r/pp2bppp/2p5/3pP3/P2Q1P2/2N1B3/1PP3PP/R4RK1 b kq\ngo");
  AwaitDepth();
  engine.Send("evaluation 1 150\nevaluation 78" + Repeated(" 9", 16) + "\nselective 1 2\nsmpmin 10\nlog on");
  engine.Await("\t 8 ");
  engine.Send("?\nping 1");
  EXPECT_THAT(engine.Await("pong 1\n"), HasSubstr("\nmove "));
}

TEST_P(FrontEnd, AnalysisFollowsTheBoard) {
  engine.Send("force\nanalyze");
  AwaitDepth();
  engine.Send(".");
  EXPECT_THAT(AwaitLineAfter("stat01: "), testing::EndsWith(" 20"));
  engine.Send("e4\ne5\nanalyze\nKe3\nb");
  engine.Await("illegal move: Ke3\n");
  engine.Await(" 1. ... ");
  // A search that ends by itself leaves the mode listening.
  engine.Send("setboard R3k3/8/4K3/8/8/8/8/8 b\nping 1");
  engine.Await("pong 1\n");
  engine.Send("exit");
  engine.Await("analyze complete.\n");
}

TEST_P(FrontEnd, QuitEndsASearchWithoutAMove) {
  engine.Send("go");
  AwaitDepth();
  engine.Send("quit");
  EXPECT_THAT(engine.Finish(), Not(HasSubstr("\nmove ")));
}

// The front end's result ends a think or a ponder search at once, with nothing more from it; "." then shows the status
// of an engine that does not search.
TEST_P(FrontEnd, TheResultOfTheFrontEndEndsTheSearch) {
  engine.Send("e4");
  AwaitDepth();
  engine.Send("result 0-1 {White forfeits on time}\n.");
  EXPECT_THAT(engine.Await("stat01: "), Not(HasSubstr("move ")));
  EXPECT_EQ(engine.Await("\n"), "0 0 0 0 0\n");
  engine.Send("ping 1");
  EXPECT_THAT(engine.Await("pong 1\n"), Not(testing::AnyOf(HasSubstr("move "), HasSubstr("Hint"))));

  engine.Send("new");
  const std::string expected = ReachPondering();
  engine.Send("result 1-0 {Black resigns}\n.");
  EXPECT_THAT(engine.Await("stat01: "), Not(HasSubstr("move ")));
  EXPECT_EQ(engine.Await("\n"), "0 0 0 0 0\n");
  engine.Send(expected + "\nping 2");
  EXPECT_THAT(engine.Await("pong 2\n"), Not(testing::AnyOf(HasSubstr("move "), HasSubstr("predicted"))));
}

// The engine accepts a draw with an offer of its own and then moves. Where the offer still stood the front end has
// ended the game there and ignored the move; its result, while the engine ponders after that move, takes it back.
// After the reply that it expected the game has gone on, and the result ends the think that the reply began.
TEST_P(FrontEnd, TheDrawAgreedAtAnAcceptanceTakesBackTheMoveAfterIt) {
  const auto accept_and_ponder = [&] {
    engine.Send("setboard 4k3/p7/8/8/8/8/PP6/QR2K3 w\nhard\ndraw\na3");
    AwaitDepth();
    engine.Send("?");
    engine.Await("offer draw\nmove ");
    const std::string move = AwaitLineAfter("");
    const std::string expected = AwaitLineAfter("Hint: ");
    engine.Await("\t");  // the search on the opponent's time is under way
    return std::pair(move, expected);
  };
  accept_and_ponder();
  engine.Send("result 1/2-1/2 {Draw agreed}\nsavepos\nping 1");
  const std::string after_result = engine.Await("pong 1\n");
  EXPECT_THAT(after_result, HasSubstr("setboard 4k3/p7/8/8/8/P7/1P6/QR2K3 b  -\n"));
  EXPECT_THAT(after_result, Not(HasSubstr("move ")));
  EXPECT_EQ(History(), "  1  a3          ...\npong 77\n");
  EXPECT_EQ(home.Read("game.001"), "       a3\n");

  engine.Send("new");
  const auto [move, expected] = accept_and_ponder();
  engine.Send(expected);
  engine.Await("predicted move made.\n");
  engine.Send("result 1/2-1/2 {Draw agreed}\nping 2");
  EXPECT_THAT(engine.Await("pong 2\n"), Not(HasSubstr("move ")));
  EXPECT_THAT(History(), HasSubstr("  1  a3          " + move));
}

// The opponent's next offer, sent before he saw that move, reaches the engine while it ponders after it. It is
// answered as any offer is, and tells nothing of the move, which the result takes back.
TEST_P(FrontEnd, AnOfferThatCrossesTheMoveAfterAnAcceptanceLeavesItUnplayed) {
  engine.Send("setboard 4k3/p7/8/8/8/8/PP6/QR2K3 w\nhard\ndraw\na3");
  AwaitDepth();
  engine.Send("?");
  engine.Await("offer draw\nmove ");
  engine.Await("Hint: ");
  engine.Await("\t");
  engine.Send("draw\nresult 1/2-1/2 {Draw agreed}\nping 1");
  const std::string after_result = engine.Await("pong 1\n");
  EXPECT_THAT(after_result, HasSubstr("offer draw\n"));
  EXPECT_THAT(after_result, Not(HasSubstr("move ")));
  EXPECT_EQ(History(), "  1  a3          ...\npong 77\n");
  EXPECT_EQ(home.Read("game.001"), "       a3\n");
}

TEST(EndOfInput, LeavesNoOrphanSearching) {
  const std::pair<const char*, const char*> cases[] = {{"xboard\npost\nst 0.1\ne4", "Hint: "},
                                                       {"xboard\npost\nmt 4\nanalyze", "\t"},
                                                       {"st 0.1\ne4", "[pondering]"},
                                                       {"sd 50\nanalyze", "->"}};
  for (const auto& [lines, sign_of_search] : cases) {
    const ScratchDirectory home;
    EngineProcess engine(home);
    engine.Send(lines);
    engine.Await(sign_of_search);
    engine.Finish();
    EXPECT_EQ(engine.ExitCode(), 0) << lines;
  }
}

// The opponent offers a draw while the engine's own stands, and the engine accepts with an offer in turn. The front end
// then agrees the draw, and the search on the opponent's time has lost its purpose.
// The engine offers it only for a value of exactly a draw, so its think ends at a count of nodes, which one thread
// searches alike every time; the limit is lifted for the search on the opponent's time.
TEST(Xboard, ADrawAgreedWhilePonderingEndsTheGame) {
  const ScratchDirectory home;
  EngineProcess engine{home, {"ponder off"}};
  engine.Send(
      "xboard\nprotover 2\nnew\npost\nnoise 0\nst 9999\nsn 400000\nsetboard 1n2kb2/8/8/8/8/8/8/1N2KB2 w\nhard\ngo");
  engine.Await("offer draw\nmove ");
  engine.Await("Hint: ");
  const std::string hint = engine.Await("\n");
  const std::string expected = hint.substr(0, hint.size() - 1);
  engine.Send("sn 0\ndraw\nping 1");
  EXPECT_THAT(engine.Await("pong 1\n"), testing::AllOf(HasSubstr("offer draw\n"), Not(HasSubstr("1/2-1/2"))));
  // The status line of an engine that no longer searches.
  engine.Send("result 1/2-1/2 {Draw agreed}\n.\n" + expected + "\nping 2");
  const std::string after_result = engine.Await("pong 2\n");
  EXPECT_THAT(after_result, HasSubstr("stat01: 0 0 0 0 0\n"));
  EXPECT_THAT(after_result, Not(testing::AnyOf(HasSubstr("move "), HasSubstr("predicted"), HasSubstr("Hint"))));
  engine.Send("history\nping 3");
  EXPECT_THAT(engine.Await("pong 3\n"), HasSubstr(expected));
  engine.Send("quit");
  engine.Finish();
  EXPECT_EQ(engine.ExitCode(), 0);
}

TEST(Xboard, SpeaksTheProtocol) {
  const std::string shuffle = "Nf3\nNf6\nNg1\nNg8\n";
  const std::string knight_takes_knight = "setboard 4k3/8/8/5n2/3N4/8/8/3K4 w\nNxf5";
  ExpectDialogues({
      {"xboard\nxboard\nprotover 2\nprotover 9\nrejected san\n.\nrandom\nbk\n!echo run",
       {"\ntellicsnoalias set 1 Pellik v22.0 (1 cpus)\n", "feature myname=\"Pellik-22.0\" name=1\n", "feature done=1\n",
        "ERROR, bogus xboard protocol version received.\n", "ERROR.  feature san rejected by xboard\n",
        "stat01: 0 0 0 0 0\n\t\n\n"},
       {"Illegal", "run"}},
      {"xboard\nnew\nvariant nocastle\nforce\nsetboard nbkqbrnr/pppppppp/8/8/8/8/PPPPPPPP/NBKQBRNR w - 0 1\nsavepos",
       {"command=[variant nocastle]\n", "setboard nbkqbrnr/"},
       {"move ", "Illegal"}},
      {"level 0 0:20 0.2\nsettc 1 0 0\nlevel 0 0:20 0\nlevel 40 1:30 2\ninfo",
       {" game/0 minutes primary time control\n", "40 moves/1 minutes primary time control\n", "increment 2 seconds.\n",
        "40 moves/1 minutes 30 seconds primary time control\n"}},
      // A claim follows the move that allows it.
      {"xboard\nforce\n" + shuffle + "Nf3\nNf6\nNg1\nsearch Ng8\ngo",
       {"move Ng8\n1/2-1/2 {Drawn by 3-fold repetition}\n"}},
      // Moves that the engine is only told claim nothing.
      {"xboard\ndisplay general\nforce\n" + shuffle + shuffle + "ping 1", {"pong 1\n"}, {"1/2-1/2", "claim"}},
      {"xboard\ndisplay general\nforce\n" + knight_takes_knight + "\nping 1", {"pong 1\n"}, {"1/2-1/2", "claim"}},
      {"xboard\nbatch on\ndrawscore 0\nsetboard 4k3/8/8/8/8/8/4r3/4KB2 w\ngo",
       {"xe2\n1/2-1/2 {Insufficient material}\n"}},
      {"xboard\ndisplay general\ndrawscore 0\nsetboard 4kn2/8/8/8/8/8/8/4KB2 w\ngo",
       {"I claim a draw due to insufficient material after my move.\n"},
       {"1/2-1/2"}},
      // The opponent's move is weighed by the value of the engine's last move, which has made a draw of the game.
      {"xboard\ndisplay general\n" + knight_takes_knight,
       {"I claim a draw due to insufficient material.\n1/2-1/2 {Insufficient material}\n"}},
      {"xboard\ndisplay general\nsetboard 4k3/8/8/5n2/8/8/8/3KN3 b\ngo\n" + knight_takes_knight,
       {"move N", "I claim a draw due to insufficient material.\n1/2-1/2 {Insufficient material}\n"}},
      {"xboard\nsetboard 6k1/5ppp/8/8/8/8/8/R3K3 w\ngo", {"move Ra8#\n1-0 {White mates}\n"}},
      {"xboard\nbatch on\nsetboard 4k3/4P3/4K3/8/8/8/8/8 b\ngo\nsavepos", {"1/2-1/2 {stalemate}\n", "/8 b  -\n"}},
      {"xboard\nresign 5 1\nsetboard 4k3/p7/8/8/8/8/PP6/QR2K3 b\ngo", {"tellics resign\n1-0 {Black resigns}\n"}},
      // An offer is accepted with one in turn, and the move of that turn follows. Through a chess server's relay, which
      // passes the offer on as the server's own word, the server hears of it once.
      {"xboard\nbatch on\ndraw\ne4\nsetboard 4k3/p7/8/8/8/8/PP6/QR2K3 b\ndraw\ngo",
       {"tellics decline\n", "offer draw\nmove "},
       {"tellics draw", "Draw agreed"}},
      {"xboard\nics\nsetboard 4k3/p7/8/8/8/8/PP6/QR2K3 b\ndraw\ngo",
       {"offer draw\nmove "},
       {"tellics draw", "Draw agreed"}},
      {"xboard\nics\nsetboard 1n2kb2/8/8/8/8/8/8/1N2KB2 w\nsearch Ke2\ngo\ndraw\nping 1",
       {"offer draw\nmove Ke2\n", "offer draw\n", "pong 1\n"},
       {"tellics draw", "Draw agreed"}},
      {"xboard\ndisplay general\nflag on\notime 1", {"0-1 {White ran out of time}\n"}},
      {"xboard\nforce\nedit\n#\nKe1\nRh1\nc\nKe8\nPa7\n.\nsavepos", {"setboard 4k3/p7/8/8/8/8/8/4K2R w K\n"}},
      // A program's name goes on with its version; the lists know it by the first word.
      {"xboard\ndisplay general\nlist C +fairy-max\nname Fairy-Max 5.0b \nsavegame",
       {"Pellik 22.0 vs Fairy-Max 5.0b\n", "playing a computer!\n", "[White \"Fairy-Max 5.0b\"]\n",
        "[Black \"Pellik 22.0\"]\n"}},
      // The engine declines a clock that runs by the nodes that it searches.
      {"xboard\nprotover 2",
       {"feature ping=1 setboard=1 san=1 time=1 draw=1\nfeature sigint=0 sigterm=0 reuse=1 analyze=1\n"
        "feature myname=\"Pellik-22.0\" name=1\nfeature playother=1 colors=0\nfeature variants=\"normal,nocastle\"\n"
        "feature nps=0\nfeature done=1\n"}},
  });
}

// A front end takes an illegal move for the refusal of the last move that it sent, and takes that move back; so a
// command that the engine lacks is answered as such, and only a move keeps its "Illegal move". The console goes on
// reading both as moves.
TEST(Xboard, TellsACommandThatItLacksFromAnIllegalMove) {
  const auto unknown = [](const char* word) { return std::string("Error (unknown command): ") + word + "\n"; };
  ExpectDialogues({
      {"xboard\nprotover 2\nnew\nsd 4\nmemory 64\ncores 2\negtpath syzygy /x/y\noption Foo=1\npause\ne4",
       {unknown("memory"), unknown("cores"), unknown("egtpath"), unknown("option"), unknown("pause"), "move "},
       {"Illegal"}},
      {"xboard\nforce\ne4\ncores 2\nKe9\nexd6e.p.\nO-O-O++\nNc6!?\nfxg8=Q\ne5\nd5\nexd6e.p.\ne7d6\nsavepos",
       {unknown("cores"), "Illegal move (unrecognizable): Ke9\n", "Illegal move: exd6e.p.\n", "Illegal move: O-O-O++\n",
        "Illegal move: fxg8=Q\n", "setboard r1bqkbnr/ppp2ppp/2np4/8/8/8/PPPP1PPP/RNBQKBNR w KQkq\n"}},
      // While it thinks, beside its own note.
      {"xboard\nsd 30\nst 1\ngo\ncores 2", {"unrecognized/illegal command: cores\n" + unknown("cores"), "move "}},
      {"xboard\nanalyze\ncores 2\nKe9\nexit", {unknown("cores"), "illegal move: Ke9\n"}, {"illegal move: cores"}},
      {"cores 2\nmemory 64",
       {"Illegal move (ambiguous): cores\n", "Illegal move (unrecognizable): memory\n"},
       {"Error"}},
  });
}

// A front end sends a pass as the protocol's null move, wherever it may send a move; it is the pass that "--" is in a
// game's text. No side may pass in check. At the console it is no move.
TEST(Xboard, TakesTheNullMoveForAPass) {
  const std::string in_check = "setboard 4k3/8/8/8/8/8/4r3/4K3 w\n";
  ExpectDialogues({
      {"xboard\nforce\ne4\n@@@@\nd4\nhistory\nsavegame",
       {"  1  e4          pass      \n  2  d4          ...\n", "\n1. e4 -- 2. d4 *\n"},
       {"Error", "Illegal"}},
      {"xboard\nbatch on\nnew\nsd 4\ne4\n@@@@\nhistory",
       {"move ", "move ", "  1  e4          ", "  2  pass        "},
       {"Error", "Illegal"}},
      {"xboard\nforce\ne4\n@@@@\nd4\nremove\nsavepos\nundo\nsavepos",
       {"/4P3/8/PPPP1PPP/RNBQKBNR b KQkq\n", "/8/8/PPPPPPPP/RNBQKBNR w KQkq\n"}},
      {"xboard\nforce\n" + in_check + "@@@@\nKf1\nsavepos", {"Illegal move: @@@@\n", "/5K2 b  -\n"}},
      {"xboard\nforce\ne4\nanalyze\n@@@@\nd4\nexit\nhistory",
       {"  1  e4          pass      \n  2  d4          ...\n"},
       {"Error", "illegal"}},
      {"xboard\nforce\n" + in_check + "analyze\n@@@@\nexit\nsavepos", {"illegal move: @@@@\n", "/4K3 w  -\n"}},
      {"force\n@@@@\nsavepos", {"Illegal move (unrecognizable): @@@@\n", "/RNBQKBNR w KQkq\n"}},
  });
}

// A front end gives each game either a clock or a fixed time per move, and a depth limit only to the game that has one.
TEST(Xboard, EachGameKeepsToItsOwnLimits) {
  ExpectDialogues({
      {"xboard\nprotover 2\nnew\nst 20\nsd 1\ndisplay general\ngo\nnew\nlevel 40 0:30 0\nsd 1\ngo\nforce\nst 3\ngo",
       {"time limit 20.00", "move ", "time limit 0.", "move ", "time limit 3.00"}},
      {"xboard\nprotover 2\nnew\nsd 2\npost\nnoise 0\nsn 20000\ngo\nnew\ngo", {"\t 2 ", "move ", "\t 3 "}},
      // At the console a depth is the user's to lift.
      {"sd 2\nnew\npost\nnoise 0\nsn 20000\ngo", {"\t 2 "}, {"\t 3 "}},
  });
}

// A mate goes to a front end as 100000 and the moves to it, from white's view; the console keeps its own form.
TEST(Xboard, ShowsAMateThatTheSearchFindsAtOnce) {
  const std::string mate_in_one = "setboard 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1\nanalyze\nexit";
  ExpectDialogues({
      {"xboard\nprotover 2\npost\n" + mate_in_one, {" 100001 ", " Rd8#\n", "analyze complete.\n"}},
      {"xboard\npost\nsetboard 3r2k1/5ppp/8/8/8/8/5PPP/6K1 b - - 0 1\nanalyze\nexit", {" -100001 ", " Rd1#\n"}},
      {"xboard\npost\nnoise 0\nsetboard 7k/8/8/8/8/r7/1r6/7K w\ngo", {" -100001 ", "move Kg1\n"}},
      {"post\n" + mate_in_one, {"Mate   1. Rd8#\n", " 32766 ", " Rd8#\n"}, {"100001"}},
      // Every move draws by the fifty moves, and the search runs through all its depths at once.
      {"xboard\nprotover 2\nnew\npost\nsetboard 7k/8/8/8/8/8/8/KQ6 w - - 99 1\nanalyze\nexit", {"\t60      1 "}},
  });
}

// A front end gives a move the score and the depth of the last line before it, so no move of a search goes without
// one: here the search is too short for the lines that it would print on its way.
TEST(Xboard, PostsALineForEveryMoveOfASearch) {
  ExpectDialogues({
      {"xboard\nprotover 2\npost\ngo", {"\t 4 ", " 1. Nf3 ", "\nmove Nf3\n"}},
      {"xboard\nprotover 2\npost\nsetboard k7/8/2K5/8/8/8/8/1R6 w - - 0 1\ngo", {"\t 4  100002 ", "\nmove Kc7\n"}},
      {"xboard\nprotover 2\ngo", {"\nmove Nf3\n"}, {"\t"}},
  });
}

// A front end keeps showing the position that it set up, so the engine plays in no other.
TEST(Xboard, PlaysNoMoveAfterAnIllegalSetUp) {
  const std::string xboard = "xboard\nprotover 2\nnew\nsd 4\n";
  const std::string illegal = "setboard 4k3/4Q3/8/8/8/8/8/4K3 w - - 0 1\n";
  // The front end is told which position was refused.
  const std::string refused = "tellusererror Illegal position: 4k3/4Q3/8/8/8/8/8/4K3 w - - 0 1\n";
  ExpectDialogues({
      {xboard + illegal + "e4\ngo\nNf3",
       {refused, "Illegal move: e4\n", "Illegal move: Nf3\n"},
       {"using normal initial", "\nmove "}},
      {xboard + illegal + "analyze\ne4\nexit", {refused, "Illegal move: e4\n"}},
      // Until the next set-up or new game.
      {xboard + illegal + "setboard 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\ne4", {refused, "move K"}, {"Illegal move"}},
      {xboard + illegal + "new\nsd 4\ne4", {refused, "move "}, {"Illegal move"}},
      {xboard + "force\nedit\n#\nKe1\nQe7\nc\nKe8\n.\ne4\nedit\n#\nKe1\nPe2\nc\nKe8\n.\ne4\nsavepos",
       {refused, "Illegal move: e4\n", "setboard 4k3/8/8/8/4P3/8/8/4K3 b  -\n"}},
      // As some front ends stop an analysis. The FEN is given back word for word, a word that cannot be read included.
      {xboard + "setboard 8/8/8/8/8/8/8/8 w - - 0 1\nsetboard 8/8/8/8/8/8/8/8   x  -\n",
       {"tellusererror Illegal position: 8/8/8/8/8/8/8/8 w - - 0 1\n",
        "tellusererror Illegal position: 8/8/8/8/8/8/8/8 x -\n"}},
  });
}

// The hint is the reply that the engine ponders on, and only in the position that it is the reply to.
TEST(Xboard, HintsOnlyAMoveOfThePositionOnTheBoard) {
  for (const std::string change :
       {"setboard 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", "new", "remove", "edit\n#\nKe1\nPe2\nc\nKe8\n."}) {
    SCOPED_TRACE(change);
    const ScratchDirectory home;
    EngineProcess engine{home, {"ponder off", "sd 4"}};
    engine.Send("xboard\nprotover 2\nnew\nsd 4\npost\nhard\ne4");
    engine.Await("Hint: ");
    const std::string hint = engine.Await("\n");
    engine.Send("hint\nping 1");
    EXPECT_THAT(engine.Await("pong 1\n"), HasSubstr("Hint: " + hint));
    engine.Send(change + "\nhint\nping 2");
    EXPECT_THAT(engine.Await("pong 2\n"), Not(HasSubstr("Hint")));
    engine.Send("quit");
    engine.Finish();
    EXPECT_EQ(engine.ExitCode(), 0);
  }
}

// The opponent's clock that a front end gives already holds the time of the move that follows and its increment.
TEST(Xboard, TheOpponentsClockFromTheFrontEndIsNotChargedAgain) {
  constexpr const char* kBehind = "pellik is behind  2.0 on time, reducing by 1/6.\n";
  ExpectDialogues({
      {"xboard\nprotover 2\nnew\nsd 4\nlevel 0 0:05 10\ndisplay general\ntime 500\notime 500\ne4",
       {"time limit"},
       {"behind"}},
      {"xboard\nnew\nsd 4\nlevel 0 0:05 10\ndisplay general\ne4", {kBehind}},
      {"level 0 0:05 10\ne4", {kBehind}},
  });

  // Once the engine has moved, a move with no "otime" before it is charged as at the console.
  const ScratchDirectory home;
  EngineProcess engine(home, {"ponder off", "sd 4"});
  engine.Send("xboard\nprotover 2\nnew\nsd 4\nlevel 0 0:05 10\ndisplay general\ntime 500\notime 500\ne4");
  EXPECT_THAT(engine.Await("move "), Not(HasSubstr("behind")));
  engine.Send("time 500\na3");
  EXPECT_THAT(engine.Await("move "), HasSubstr(kBehind));
  engine.Finish();
}

TEST(Xboard, AFractionOfASecondOfIncrementCounts) {
  const auto target_at = [](const std::string& level) {
    const std::string output =
        Converse(ScratchDirectory(), "xboard\ndisplay general\n" + level + "\ngo", {"ponder off", "sd 1"});
    const std::size_t start = output.find("time limit ");
    EXPECT_NE(start, std::string::npos) << output;
    return start == std::string::npos ? 0.0 : std::stod(output.substr(start + std::string_view("time limit ").size()));
  };
  EXPECT_GT(target_at("level 0 1:40 0.5"), target_at("level 0 1:40 0"));
}

// A control falls at a move of the game, so the moves that the engine was only told count as those that it played.
TEST(Xboard, CountsEveryMoveOfTheGameTowardTheTimeControl) {
  const std::string ten_moves =
      "e4\ne5\nNf3\nNc6\nBb5\na6\nBa4\nNf6\nO-O\nBe7\nRe1\nb5\nBb3\nd6\nc3\nO-O\nh3\nNb8\nd4\nNbd7\n";
  const std::string entered = "xboard\nprotover 2\nnew\nsd 4\nlevel 40 5 0\ndisplay general\nforce\n" + ten_moves;
  ExpectDialogues({
      {entered + "go\nclock", {"move ", "29 moves to next time control (Pellik)\n"}},
      // The engine takes the side that is not to move, and waits for the other's move.
      {entered + "c4\nplayother\nc6\nclock", {"move ", "28 moves to next time control (Pellik)\n"}},
      // At the console the moves after the end of a game are only recorded, until the engine is told to play on.
      {"level 40 5 0\ne4\nresign\nd4\nh6\nNf3\ngo\nclock", {"Black(3): ", "37 moves to next time control (Pellik)\n"}},
  });
}

// A start with black to move begins with a pass that gives it the move; taking back goes no further than the start.
TEST(Xboard, TakesBackNoMoreThanTheGameHas) {
  const std::string xboard = "xboard\nprotover 2\nnew\nsd 4\n";
  const std::string black_to_move = "setboard 4k3/p7/8/8/8/8/PP6/QR2K3 b\n";
  const std::string set_up = "setboard 4k3/p7/8/8/8/8/PP6/QR2K3 b  -\n";
  ExpectDialogues({
      {xboard + black_to_move + "go\nremove\nsavepos", {"move ", set_up}},
      {xboard + black_to_move + "undo\nsavepos", {set_up}, {"NOTICE"}},
      {xboard + "force\nsetboard 4k3/p7/8/8/8/8/PP6/QR2K3 b - - 0 7\nundo\nremove\nsavegame",
       {"[FEN \"4k3/p7/8/8/8/8/PP6/QR2K3 b - - 0 7\"]\n"}},
      // A set-up's move number stays when its moves are taken back.
      {xboard + "force\nsetboard 8/8/4k3/8/2r5/8/4K3/5R2 w - - 5 60\nRe1\nKd5\nRd1+\nundo\nremove\nsavegame",
       {"[FEN \"8/8/4k3/8/2r5/8/4K3/5R2 w - - 5 60\"]\n"},
       {"Illegal"}},
      {xboard + black_to_move + "analyze\nundo\nexit\nsavepos", {"analyze complete.\n", set_up}},
  });
}

TEST(Xboard, AMateAtTheHundredthHalfMoveIsNoDraw) {
  // Ninety-nine half-moves of the kings, and then one of the rook.
  const std::vector<std::string> white = {"Kb1", "Kc1", "Kd1", "Ke1", "Kf1", "Kf2", "Ke2", "Kd2", "Kc2", "Kb2", "Ka1"};
  std::string moves = "xboard\nforce\nsetboard 7k/R5pp/8/8/8/8/8/K7 b\n";
  for (int move = 0; move < 49; ++move)
    moves += (move % 2 == 0 ? "Kg8\n" : "Kh8\n") + white[move % white.size()] + "\n";
  moves += "Kh8\n";
  ExpectDialogues({
      {moves + "playother\nRa6", {"1/2-1/2 {Drawn by 50-move rule}\n"}},
      {moves + "playother\nRa8", {"1-0 {White mates}\n"}, {"50-move", "Illegal"}},
      {moves + "search Ra8\ngo", {"move Ra8#\n1-0 {White mates}\n"}, {"50-move"}},
      // The search too prefers the mate to the draw that every other move gives.
      {"xboard\nsetboard 6k1/8/6K1/8/8/8/8/R7 w - - 99 1\ngo", {"move Ra8#\n1-0 {White mates}\n"}, {"50-move"}},
  });
}

// At the console, where a person switches pondering off between moves, "easy" waits for the think to end.
TEST(ChessServer, RefusesEasyDuringAThinkAtTheConsole) {
  const ScratchDirectory home;
  EngineProcess engine{home, {"ponder off"}};
  engine.Send("ics\nst 9999\nhard\ne4");
  engine.Await("\n               10 ");
  engine.Send("easy\n?");
  EXPECT_THAT(engine.Await("\n*"),
              testing::AllOf(HasSubstr("easy\ncommand not legal now.\n"), Not(HasSubstr("pondering disabled"))));
  engine.Send("quit");
  engine.Finish();
  EXPECT_EQ(engine.ExitCode(), 0);
}

TEST(ChessServer, GreetsChattersAndKnowsItsOpponents) {
  const ScratchDirectory home;
  home.Write("pellik.rc", "list GM +kim\nlist AK +lee +lee\nlist SP +sam personality wild\n");
  home.Write("wild.tmx", "evaluation 7 33  -> wtm bonus\n");
  EXPECT_THAT(Converse(home, "", {"ics"}), HasSubstr("*whisper Hello from Pellik v22.0! (1 cpus)\n"));
  ExpectDialogues(home, {
                            {"ics\nbatch on\nname Lee\ne4\nnew\ne4",
                             {"Warning: lee is already in AK list.\n", "Pellik 22.0 vs Lee\n", "\n*N",
                              "*kibitz ply=", "*whisper Hello from Pellik v22.0 !\n"}},
                            {"whisper 2\ne4\nchannel 7 *news\ngo", {"whisper ply=", "tell 7 (news)  ply="}},
                            {"name Kim\nresign 3\nnew\nresign 3",
                             {"playing a GM!\n", "after 4 consecutive", "after 5 consecutive"}},
                            {"mode tournament\nname kim", {"tellicsnoalias kibitz Hello"}, {"playing a GM"}},
                            {"list SP\nname sam\nevaluation 7 5",
                             {"SP List:\nsam  personality=./wild.tmx\n", "playing a special player!\n", "old:33"}},
                            {"list GM -kim oops\nlist X\nlist SP +max book none\nrating 0 0\ndrawscore",
                             {"kim removed from GM list.\n", "error, name must be preceeded", "usage:  list AK|",
                              "ERROR  book file ./none.bin can not be opened\n", "  -0.20 pawns"}},
                        });
}

}  // namespace
}  // namespace pellik
