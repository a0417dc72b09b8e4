/*
 * Carries out the attention signals that modes switches on, reading the switch at the time of the
 * call.
 */
#include "driver/console/modes.h"

#include "engine/state/output.h"
#include "platform/console.h"
#include "platform/shell.h"

namespace pellik {

void SetHighlightColour() {
  if (modes.ansi) SetConsoleColour(ConsoleColour::kHighlight);
}

void SetNormalColour() {
  if (modes.ansi) SetConsoleColour(ConsoleColour::kNormal);
}

void SoundAlarm() {
  if (modes.alarm) Print("\a");
}

void Speak(const std::string& words) {
  if (modes.speech) RunShellCommand(Format(".%cVocly.exe %s", kDirectorySeparator, words.c_str()));
}

void PrintHighlighted(const std::string& text) {
  SetHighlightColour();
  PrintAndLog(kGeneral, "%s", text.c_str());
  // Normal colour returns before the line end goes out, so the highlight covers the text alone.
  SetNormalColour();
  PrintAndLog(kGeneral, "\n");
}

}  // namespace pellik
