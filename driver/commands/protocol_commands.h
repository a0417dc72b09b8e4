// The commands of the xboard protocol, and those that say whose move it is and whether the engine ponders.
#pragma once

#include "driver/console/command.h"

namespace pellik {

void EnterXboardMode();
void EnterIcsMode();
void AnnounceFeatures(const Command& command);
void ReportRejectedFeature(const Command& command);
void Ignore();
CommandResult IgnoreUnderXboard(const Command& command);
CommandResult Go(const Command& command);
CommandResult Force(const Command& command);
void PlayOther();
void GiveMoveToWhite();
void GiveMoveToBlack();
CommandResult AcceptVariant(const Command& command);
void Ping(const Command& command);
CommandResult ShowIdleStatus(const Command& command);
void ShowHint();
CommandResult ShowBookReply(const Command& command);
void StartPosting();
void StopPosting();
void StartPondering();
CommandResult StopPondering(const Command& command);
void SetPondering(const Command& command);

}  // namespace pellik
