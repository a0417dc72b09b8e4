// Whom the engine talks to, and the ways in which it draws a person's attention at the console.
#pragma once

#include <string>

namespace pellik {

struct Modes {
  bool xboard = false;
  bool feature_done = false;  // the front end has been told that the list of features is complete
  bool analyzing = false;     // from "analyze" to "exit", also between its searches
  bool batch = false;         // input waits until a think is over
  bool quiet = false;         // a personality file is being read: settings are not echoed
  bool ansi = true;
  bool alarm = true;
  bool speech = false;
};

inline Modes modes;

// Each does nothing unless its option is on.
void SetHighlightColour();
void SetNormalColour();
void SoundAlarm();
void Speak(const std::string& words);

// A general message of one line, without its line end.
void PrintHighlighted(const std::string& text);

}  // namespace pellik
