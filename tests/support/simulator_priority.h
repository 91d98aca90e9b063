// The plug-in waits about 1.5 s for each byte of the plotter's answer: tests
// run the plotter simulator at a higher priority than themselves (where the
// system allows it), so that it still answers in time on a busy machine.
#pragma once
#include <sys/resource.h>
#include <sys/types.h>

namespace plexant::testing {

inline void AnswerPromptly(pid_t simulator) { ::setpriority(PRIO_PROCESS, static_cast<id_t>(simulator), -10); }

}  // namespace plexant::testing
