// The artwork tools' menu commands, as the menu dispatcher runs them. Each
// reports its own failures and answers the code it ended with.
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"

namespace plexant {

int32_t OverlapCommand();
int32_t TrappingCommand();
int32_t ExtractFrameCommand();
int32_t JoinPathsCommand();
int32_t WeedToolCommand();
int32_t WeedRemoveCommand();
int32_t ShadowCommand();
int32_t ShadowRemoveCommand();
int32_t MakeTomboCommand(hostsdk::MenuMessage* message);

}  // namespace plexant
