/*
 * Checks the text made from scores, counts, sizes and times, and which messages reach the screen
 * and the log.
 */
#include "engine/state/number_text.h"
#include "engine/state/output.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/scratch_directory.h"

namespace pellik {
namespace {

TEST(NumberText, KeepsItsColumns) {
  // Scores are turned round for Black. Mates count in moves from 32768: 32468 is 300 plies away
  // and gives Mat150, while 32466 still prints as a plain score. Counts are cut, not rounded, so
  // 2,350,000 gives 2.3M. A size moves to M when it divides evenly: 1,572,864 stays 1536K.
  const std::pair<std::string, const char*> cases[] = {
      {FormatScore(-35, kBlack), "   0.35"},
      {FormatScore(32466, kWhite), " 324.66"},
      {FormatScore(32468, kWhite), "  Mat150"},
      {FormatScore(32764, kBlack), " -Mat02"},
      {FormatScore(32766, kWhite), "   Mate"},
      {FormatScore(-32767, kBlack), "   Mate"},
      {FormatScore(32769, kBlack), " -infnty"},
      {FormatScoreSigned(120, kWhite), "+1.20"},
      {FormatScoreSigned(-32763, kWhite), "-Mat02"},
      {FormatCount(999), "999"},
      {FormatCount(999'999), "999K"},
      {FormatCount(2'350'000), "2.3M"},
      {FormatSize(1023), " 1023"},
      {FormatSize(1'572'864), "1536K"},
      {FormatSize(1 << 20), "   1M"},
      {FormatSize(2'500'000, 1000), "2500K"},
      {FormatClockTime(5999), "59.99"},
      {FormatClockTime(6000), "1:00"},
      {FormatClockTimePadded(360'000), " 60:00"},
      {FormatHoursMinutes(90 * kMinute), "  1:30"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(text, expected);
}

TEST(Output, TheMaskDecidesWhatIsShownAndTheClockWhatIsLogged) {
  const ScratchDirectory home;
  log_file = File(home.Path("log"), FileMode::kCreate);
  shared.display_mask = kTimeClass;
  shared.time_target = 99;
  const auto say = [](int time_left) {
    shared.own_time_left = time_left;
    PrintAndLog(kGeneral, "general %d ", time_left);
    PrintAndLog(kAlways, "always ");
  };
  // The mask hides the general message both times. The log takes both messages, but only from the
  // second call, as 6000 is not yet enough time.
  EXPECT_EQ(OutputOf([&] { say(6000), say(6001); }), "always always ");
  // Lets go of the log before it is read back, since text may still be buffered.
  log_file = {};
  EXPECT_EQ(home.Read("log"), "always general 6001 always ");
}

}  // namespace
}  // namespace pellik
