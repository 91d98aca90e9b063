// Tool numbers and the tool/condition commands sent before each path, pass,
// frame or micro-joint: tool select, speed, force, offset, blade-angle
// corrections or milling values, from the assigned condition, the list
// defaults, the named condition or the plot settings. Only the "<Korvel-2>"
// dialect has them; a repeat of the same condition and pass is not sent.
#pragma once
#include <cstdint>
#include <string>

namespace plexant {

constexpr int kLastToolCommandKeySize = 128;  // key text and its terminator

// Millimetres in tenths, truncated toward zero into 16 bits (milling
// thickness and depths). Values read from text are seldom exact tenths (2.36
// is 2.3599999 in single precision, 3 - 1.7 is 1.2999999), so a thousandth of
// a tenth is allowed before truncating.
int MillimetreTenths(float millimetres);

// The plotter's tool number of a tool name for the current list; 0 when the
// name is not a known tool.
int ToolNumber(const char* toolName);

// Whether an entry assigned this condition or tool can be cut.
bool IsAssignedConditionAvailable(const char* name);

// The command text for the condition or tool name (null: none assigned) and
// the pass (condition row) into *out; empty when nothing is to be sent.
// An error code; a failed build leaves the last key as it was.
int32_t MakeToolConditionCommand(const char* name, long pass, std::string* out);

// Empties the last key, so that the next command is built again.
void ResetLastToolCommand();

// The key of the last command built ("name,pass").
const char* LastToolCommandKey();

}  // namespace plexant
