// Start-up, and the files that the program reads commands from and keeps its logs in.

#include <filesystem>
#include <fstream>

#include "tests/end_to_end/dialogue.h"

namespace pellik {
namespace {

// The expected output fixes the order of the layers: command line first, then the rc file found
// through PELLIK_RC_PATH, then the default personality file. Each sets the noise level, so it goes
// 1, 2, 4 and the last one stands.
TEST(StartUp, TakesItsSettingsInLayersAndRunsEachLineOnce) {
  const ScratchDirectory home;
  // A missing file and an unknown word are reported and reading goes on, while exit ends the file:
  // the level 3 behind it must not turn up in the output.
  home.Write("rc/pellik.rc", "logpath=logs\nnoise 2\nread sympathy.pgn\nnonsense\nexit\nnoise 3\n");
  home.Write("pellik.tmx", "noise 4\n");
  home.Write("logs/keep", "");
  home.Write("catalog.pgn", "1. e4");
  // Without pondering, which could start before the engine sees that its input has ended.
  EngineProcess engine(home, {"noise=1", "ponder=off", "log=7", "read catalog.pgn", "c", "what"},
                       {"PELLIK_RC_PATH=rc", "PELLIK_XBOARD=1"});
  // EndsWith pins the whole tail of the output, so a setting applied twice or out of its turn
  // breaks the match. Black is to move at the end because catalog.pgn has played e4.
  EXPECT_THAT(engine.Finish(), testing::EndsWith("feature done=0\n"
                                                 "unable to open book file [./book.bin].\nbook is disabled\n"
                                                 "unable to open book file [./books.bin].\n"
                                                 "noise level set to 1.\n"
                                                 "pondering disabled.\n"
                                                 "e4 NOTICE: 60 moves to next time control\n\n"
                                                 "ERROR \"what\" is unknown command-line option\n"
                                                 "noise level set to 2.\n"
                                                 "file sympathy.pgn does not exist.\n"
                                                 "ERROR \"nonsense\" is unknown rc-file option\n\n"
                                                 "\nPellik v22.0 (1 cpus)\n\n"
                                                 "using default personality file \"pellik.tmx\"\n"
                                                 "Loading personality file ./pellik.tmx\n"
                                                 "noise level set to 4.\nBlack(1): "));
  // The name joins two layers: the number 7 from the command line, padded to three digits, and the
  // directory from the rc file, although that is read later.
  EXPECT_TRUE(home.Has("logs/log.007"));
}

TEST(StartUp, TakesTheDefaultPersonalityFromThePersonalityDirectory) {
  const ScratchDirectory home;
  home.Write("pellik.tmx", "noise 4\n");
  // The personality file beside the engine's other files is no substitute: with perspath set and
  // nothing in pers, no personality may be mentioned at all.
  EXPECT_THAT(Converse(home, "", {"perspath=pers"}), Not(HasSubstr("personality")));
  home.Write("pers/pellik.tmx", "noise 5\n");
  EXPECT_THAT(Converse(home, "", {"perspath=pers"}), HasSubstr("using default personality file \"pellik.tmx\"\n"
                                                               "Loading personality file pers/pellik.tmx\n"
                                                               "noise level set to 5.\n"));
}

TEST(StartUp, NeedsAGameHistoryFile) {
  const ScratchDirectory home;
  EngineProcess engine(home, {}, {"PELLIK_LOG_PATH=missing"});
  EXPECT_THAT(engine.Finish(), HasSubstr("ERROR, unable to open game history file, exiting\n"));
  EXPECT_EQ(engine.ExitCode(), 1);
  // Here the engine starts with a usable log path and is given the missing directory as a command
  // instead.
  ExpectDialogues(
      {{"logpath missing\ne4\nnew", {"command line only\n", "ERROR.  unable to write to directory missing\n"}}});
}

TEST(LogFiles, AreNeverSharedOrOverwritten) {
  const ScratchDirectory home;
  EngineProcess first(home, {"log off", "sd 1", "ponder off"});
  first.Send("log off\ne4");
  // Waiting for the second move's prompt makes sure that the first engine holds number 001 before
  // log.003 appears and the second engine starts.
  first.Await("White(2): ");
  home.Write("log.003", "someone else's");
  ExpectDialogues(home, {{"d4\nnew\nnew\nc4\nlog on\nhistory\nlog +1", {"  1  c4 ", "White(2): log +1\n"}}});
  first.Finish();
  // With its log off the first engine leaves no log file, yet its game file still claims the
  // number, so the second engine begins at 002.
  EXPECT_FALSE(home.Has("log.001"));
  EXPECT_EQ(home.Read("log.003"), "someone else's");
  // After d4 in 002, the number 003 is passed over because a log of that number exists, and c4
  // goes to 004. The same c4 is expected in 005 as well, though it was entered once: the game so
  // far goes along when the log commands lead to a new number.
  for (const auto& [name, move] :
       {std::pair{"game.001", "e4"}, {"game.002", "d4"}, {"game.004", "c4"}, {"game.005", "c4"}}) {
    // The first move stands at offset 7 of a game file, and two characters are enough to tell
    // these openings apart.
    EXPECT_EQ(home.Read(name).substr(7, 2), move) << name;
  }
}

TEST(LogFiles, GoOnPastTheThreeHundredth) {
  const ScratchDirectory home;
  // Counting from 1001 and dropping the first digit pads the numbers: 1001 gives log.001 and 1300
  // gives log.300.
  for (int number = 1001; number <= 1300; ++number) home.Write("log." + std::to_string(number).substr(1), "");
  Converse(home, "e4\nnew\nd4\nquit", {"ponder off", "sd 1"});
  EXPECT_EQ(home.Read("log.300"), "");
  EXPECT_EQ(home.Read("game.301").substr(7, 2), "e4");
  EXPECT_EQ(home.Read("game.302").substr(7, 2), "d4");
  EXPECT_THAT(home.Read("log.302"), HasSubstr("quit"));

  // Starting at 999, the new game needs the next number, so the name must grow to four digits
  // rather than wrap or be cut.
  Converse(home, "e4\nnew\nquit", {"log=999", "ponder off", "sd 1"});
  EXPECT_THAT(home.Read("log.1000"), HasSubstr("quit"));
}

// As under a front end that plays the engine against itself, with one directory for both.
TEST(LogFiles, TwoEnginesThatStartTogetherTakeTwoNumbers) {
  const ScratchDirectory home;
  for (int number = 1001; number <= 1299; ++number) home.Write("log." + std::to_string(number).substr(1), "");
  // A clash depends on timing, hence the many rounds. Files stay from round to round, so round 0
  // must take 300 and 301, and round 39 takes 378 and 379.
  for (int round = 0; round < 40; ++round) {
    EngineProcess first(home, {"ponder off"});
    EngineProcess second(home, {"ponder off"});
    first.Finish();
    second.Finish();
    // Which engine gets which number is left open; both numbers must be in use, with a prompt in
    // each log.
    for (const int number : {300 + 2 * round, 301 + 2 * round}) {
      const std::string suffix = std::to_string(number);
      ASSERT_THAT(home.Read("log." + suffix), HasSubstr("White(1): \n")) << "round " << round;
      ASSERT_TRUE(home.Has("game." + suffix)) << "round " << round;
    }
    // A further log would mean that a number was skipped or taken twice over. The checks are
    // ASSERTs because the next round's numbers count on this round's.
    ASSERT_FALSE(home.Has("log." + std::to_string(302 + 2 * round))) << "round " << round;
  }
}

TEST(Input, IsTakenInWholeLines) {
  const ScratchDirectory home;
  EngineProcess engine(home);
  // The first line ends in a carriage return, which must not spoil the command. Its answer is
  // awaited while half of the next line is already sent, so the engine has to keep "noi" until "se
  // 2" arrives.
  engine.SendRaw("noise 1\r\nnoi");
  engine.Await("set to 1.\n");
  // The 511 blanks and "noise 3" make 518 characters, so the line is refused whole although its
  // command is short. The last line has no newline and must still be taken when the input ends.
  engine.SendRaw("se 2\n" + std::string(511, ' ') + "noise 3\n!echo from the shell\nnoise 4");
  const std::string output = engine.Finish();
  for (const char* text : {"set to 2.\n", "ERROR.  line of more", "from the shell", "set to 4.\n"})
    EXPECT_THAT(output, HasSubstr(text));
  EXPECT_THAT(output, Not(HasSubstr("set to 3")));
}

TEST(Input, ComesBackFromACommandFileAtExitOrItsEnd) {
  const ScratchDirectory home;
  // This file ends by an exit without a newline, and sub/b just by running out; both must lead
  // back to standard input.
  home.Write("sub/a", Repeated("# a long file\n", 100) + "noise 1\nexit");
  home.Write("sub/b", "noise 2\n");
  EngineProcess engine(home);
  engine.Send("input sub/a");
  engine.Await("set to 1.\nWhite(1): \n");
  engine.Send("input none\ninput sub/b");
  engine.Await("file does not exist.\n");
  engine.Await("set to 2.\n");
  engine.Send("noise 3");
  EXPECT_THAT(engine.Finish(), HasSubstr("set to 3.\n"));
}

// A line too long for any command, and one whose text ends at a zero byte.
const std::string kRaggedLines = std::string(600, 'x') + "\nnoise 1" + '\0' + " junk\n";

TEST(Input, IsReadByTheSameRulesFromEveryFile) {
  struct Reader {
    const char* file;
    std::string content;
    const char* line;
    const char* read;
  };
  // The rc file is read at start-up and needs no command. The suite has its title first, so that
  // the ragged lines come after it. The help file is printed, not obeyed, so its text is expected
  // in place of a new noise level, and nothing beyond the end mark.
  const Reader readers[] = {{"pellik.rc", kRaggedLines, "", "noise level set to 1.\n"},
                            {"ragged.tmx", kRaggedLines, "personality load ragged.tmx", "noise level set to 1.\n"},
                            {"suite", "title ragged\n" + kRaggedLines, "test suite", "noise level set to 1.\n"},
                            {"pellik.hlp", kRaggedLines + "<end>\nnot shown\n", "help", "noise 1\n"}};
  for (const Reader& reader : readers) {
    const ScratchDirectory home;
    home.Write(reader.file, reader.content);
    ExpectDialogues(
        home, {{reader.line, {"ERROR.  line of more than 511 characters ignored\n", reader.read}, {"junk", "shown"}}});
  }
}

// A comment says nothing, however long it is.
TEST(Input, PassesOverALongCommentInEveryFile) {
  // The comment line has 602 characters, over the limit of 511, so it would draw the error if
  // length were judged before the comment sign.
  const std::string lines = "# " + std::string(600, 'x') + "\nnoise 1\n";
  struct Reader {
    const char* file;
    std::string content;
    const char* line;
  };
  const Reader readers[] = {{"pellik.rc", lines, ""},
                            {"commands", lines + "exit\n", "input commands"},
                            {"long.tmx", lines, "personality load long.tmx"},
                            {"suite", "title long\n" + lines, "test suite"}};
  for (const Reader& reader : readers) {
    const ScratchDirectory home;
    home.Write(reader.file, reader.content);
    ExpectDialogues(home, {{reader.line, {"noise level set to 1.\n"}, {"ERROR"}}});
  }
}

TEST(Input, GoesOnAtStandardInputAfterExitOrATool) {
  const ScratchDirectory home;
  // The zero byte ends the text of the line, so this must count as a plain exit.
  home.Write("exits", kRaggedLines + "exit" + '\0' + "\n");
  home.Write("tests", "test suite\nnoise 1\n");
  home.Write("suite", "title one\nsetboard 6k1/5ppp/8/8/8/8/8/R3K3 w\nsolution Ra8#\n");
  home.Write("evtests", "evtest positions\nnoise 1\n");
  home.Write("positions", "4k3/pp6/8/8/8/8/P7/Q3K3 w\n");
  for (const char* file : {"exits", "tests", "evtests"}) {
    EngineProcess engine(home, {"ponder off", "sd 2"});
    engine.Send(std::string("input ") + file);
    // For the two tool cases this answer shows that the command file goes on after the tool has
    // finished. The line sent next can come only from standard input.
    engine.Await("noise level set to 1.\n");
    engine.Send("noise 2");
    EXPECT_THAT(engine.Finish(), HasSubstr("noise level set to 2.\n")) << file;
  }
}

// A line of 64 MiB, sent a MiB at a time. An engine that kept it would need at least that much more memory; one that
// keeps no more than a game could need stays well within half of it, even under a sanitizer's shadow memory.
constexpr int kMebibytesInLine = 64;
// Half of 64 MiB in KiB: 64 / 2 * 1024 = 32768.
constexpr std::size_t kKibibytesToSpare = kMebibytesInLine / 2 * 1024;

TEST(Input, KeepsNoMoreOfALineThanACommandCouldUse) {
  const ScratchDirectory home;
  // An engine with nothing to do gives the figure that the later peak is compared with.
  Converse(home, "");
  const std::optional<std::size_t> alone = PeakMemoryOfChildren();
  if (!alone || !MakeNamedPipe(home.Path("endless"))) GTEST_SKIP() << "this system cannot show it";

  EngineProcess engine(home);
  engine.Send("input endless");
  {
    const std::string piece(1 << 20, 'x');
    std::ofstream endless(home.Path("endless"), std::ios::binary);  // once the engine has opened it
    for (int count = 0; count < kMebibytesInLine; ++count) endless << piece;
    // The end of this block closes the stream and so sends what is still buffered. Waiting for the
    // answer before that could wait forever.
    endless << "\nnoise 1\nexit\n";
  }
  EXPECT_THAT(engine.Await("noise level set to 1.\n"), HasSubstr("ERROR.  line of more than 511 characters ignored\n"));
  engine.Finish();
  EXPECT_LT(*PeakMemoryOfChildren(), *alone + kKibibytesToSpare) << "KiB, where the engine alone needs " << *alone;
}

// The tools that read files of positions or games keep no more of a line than one game could need.
TEST(Input, ToolsKeepNoMoreOfALineThanAGameCouldUse) {
  const ScratchDirectory home;
  Converse(home, "");
  const std::optional<std::size_t> alone = PeakMemoryOfChildren();
  if (!alone || !MakeNamedPipe(home.Path("endless"))) GTEST_SKIP() << "this system cannot show it";

  // One piece of the line, made once: a child's peak counts what this process held when it started the child.
  const std::string piece(1 << 20, 'x');
  for (const char* command : {"evtest endless", "read endless", "book create endless 60 1"}) {
    EngineProcess engine(home);
    // The noise command waits on standard input behind the tool, so its answer shows that the tool
    // is done with the pipe.
    engine.Send(std::string(command) + "\nnoise 1");
    {
      std::ofstream endless(home.Path("endless"), std::ios::binary);  // once the engine has opened it
      for (int count = 0; count < kMebibytesInLine; ++count) endless << piece;
      endless << "\n";
    }
    engine.Await("noise level set to 1.\n");
    engine.Finish();
    EXPECT_LT(*PeakMemoryOfChildren(), *alone + kKibibytesToSpare)
        << command << ": KiB, where the engine alone needs " << *alone;
  }
}

// A pipe's lines are taken as they come: each is answered while its writer still holds the pipe open, and waits for
// nothing more to come.
TEST(Input, TakesTheLinesOfAPipeAsTheyCome) {
  struct Case {
    const char* command;
    bool is_standard_input;  // else a named pipe, which the test writes to
    const char* line;
    const char* answer;
    const char* last_line;
  };
  const Case cases[] = {
      {"input pipe", false, "noise 1", "noise level set to 1.\n", "exit"},
      {"read pipe", false, "1. e4 e5 2. Nf3", "e4 e5 Nf3 ", "*"},
      {"input /dev/stdin", true, "noise 1", "noise level set to 1.\n", "exit"},
  };
  for (const Case& each : cases) {
    const ScratchDirectory home;
    if (!MakeNamedPipe(home.Path("pipe")) || !std::filesystem::exists("/dev/stdin")) {
      GTEST_SKIP() << "this system cannot show it";
    }
    SCOPED_TRACE(each.command);
    EngineProcess engine(home);
    engine.Send(each.command);
    std::ofstream pipe;
    if (each.is_standard_input) {
      engine.Await("White(1): White(1): ");  // it reads from there now
    } else {
      pipe.open(home.Path("pipe"), std::ios::binary);  // once the engine has opened it
    }
    const auto write = [&](const char* line) {
      if (each.is_standard_input) return engine.Send(line);
      // Without the flush the line would stay in this process's buffer and the engine would have
      // nothing to answer.
      pipe << line << '\n' << std::flush;
    };
    write(each.line);
    // The last line is held back until the answer is here. A reader that waits for a full buffer
    // or the end of the file would get stuck at this point.
    engine.Await(each.answer);
    write(each.last_line);
    // For standard input no file was opened, and closing then merely sets the stream's fail state.
    pipe.close();
    engine.Finish();
  }
}

TEST(Input, FilesThatLoadThemselvesAreGivenUp) {
  const ScratchDirectory home;
  // Several copies of the line matter: if giving up ended just the innermost file, the outer ones
  // would load it again from their remaining lines, and three loads a level make 59049 at the
  // tenth.
  home.Write("loop", Repeated("input loop\n", 3));
  home.Write("loop.tmx", Repeated("personality load loop.tmx\n", 9));
  home.Write("suite", "title loop\n" + Repeated("test suite\n", 9));
  for (const char* line : {"input loop", "personality load loop.tmx", "test suite"}) {
    ExpectDialogues(home, {{line, {"ERROR.  command files are nested too deeply\n"}}});
  }
}

TEST(Saving, NeverAnnouncesAFailedWriteAsComplete) {
  // The directory does not exist, so opening fails. The repeated text must be found twice, since
  // the search goes on behind the previous match.
  ExpectDialogues({{"savegame none/a\nsavepos none/a\nevaluation save none/a\npersonality save none/a",
                    {"unable to open none/a for write.\n", "unable to open none/a for write.\n",
                     "ERROR.  Unable to open none/a for writing\n", "personality file none/a for writing\n"},
                    {"complete"}}});
  if (!std::filesystem::is_character_file("/dev/full")) GTEST_SKIP() << "this system has no device that is always full";
  // This device can be opened but refuses what is written to it, so the failure shows up only in
  // the write or the flush, after a successful open.
  ExpectDialogues({{"savegame /dev/full\nsavepos /dev/full", {"ERROR!  write of", "ERROR!  write of"}, {"complete"}}});
}

}  // namespace
}  // namespace pellik
