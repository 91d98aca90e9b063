// Tool numbers and tool/condition commands.
//
// Divisions: tool number tables, command formatting, the five builders,
// the entry point.
#include "engine/tool_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "conditions/condition_list.h"
#include "engine/plotter_commands.h"
#include "engine/spool_replay.h"
#include "shell/c_locale.h"
#include "shell/error_frames.h"
#include "shell/localize.h"
#include "shell/model_capabilities.h"
#include "shell/settings_block.h"

namespace plexant {

namespace {

struct ToolNameNumber {
    const char* name;
    int number;
};

// clang-format off
constexpr ToolNameNumber kCt1ToCt7Tools[] = {{"CT1", 1}, {"PEN", 2}, {"CT2", 3}, {"CT3", 4},
                                              {"CT4", 5}, {"CT5", 6}, {"CT6", 7}, {"CT7", 8}};
// The first four numbers agree with kCt1ToCt7Tools, but later ones differ: "CT4" is 7 here and 5
// there, so a name must be looked up in the table of the current model and list.
constexpr ToolNameNumber kRollTools[] = {{"CT1", 1}, {"PEN", 2}, {"CT2", 3}, {"CT3", 4},
                                         {"PIN", 5}, {"HLF", 6}, {"CT4", 7}, {"CT5", 8}};
// Number 5 is left out, so "HLF" keeps the 6 it has in kRollTools.
constexpr ToolNameNumber kPellaTools[] = {{"CT1", 1}, {"PEN", 2}, {"CT2", 3}, {"CT3", 4}, {"HLF", 6}};

// Both fields are text: number is scanned in ToolNumber, key is compared with the key found for a
// displayed name. A row with an empty number closes the table.
struct FlatbedToolRow {
    const char* number;
    const char* key;
};

// The flatbed tool kinds, by number text and the key of their displayed name.
constexpr FlatbedToolRow FlatbedToolNumberTable[] = {
    {"10", "<kMediaTarnToolPenText>"},         {"11", "<kMediaTarnToolSwivelText>"},
    {"12", "<kMediaTarnToolThetaCutterText>"}, {"13", "<kMediaTarnToolRCutterText>"},
    {"14", "<kMediaTarnToolRecCutterText>"},   {"15", "<kMediaTarnToolRollerText>"},
    {"16", "<kMediaTarnToolMillngText>"},      {"", ""},
};
// clang-format on

constexpr int kMillingList = 2;
constexpr int kTarnexList = 7;

// Shared by the entry point and ResetLastToolCommand. It is empty at start and changes only after
// a command was built without error, so a failed build is tried again.
char gLastKey[kLastToolCommandKeySize];  // "name,pass" of the last command built

// The table is taken by reference to keep its length N, which the range loop needs. Names must
// match whole and in case.
template <size_t N>
int LookUp(const ToolNameNumber (&table)[N], const char* name) {
    for (const ToolNameNumber& row : table)
        if (std::strcmp(row.name, name) == 0) return row.number;
    // No table uses 0, so it can stand for an unknown name.
    return 0;
}

// Lists 2, 3, 4 and 6 start with "DF1;" and send nothing for an unset value.
bool SendsDefaultsFirst(int list) { return list == 2 || list == 3 || list == 4 || list == 6; }

// The row's format from the command table with the arguments, appended.
template <class... Args>
void AppendCommand(std::string* out, int row, Args... args) {
    // A real value out of the plotter's range raises FixedOverflow in FormatCommand;
    // MakeToolConditionCommand catches it and drops the text built so far.
    out->append(FormatCommand(CommandFormat(row), args...));
}

// A speed or force as the spool replay reads it back, a 16-bit number: a
// larger one is sent as the largest rather than wrapped to a negative one.
int WireShort(int32_t value) { return std::clamp<int32_t>(value, INT16_MIN, INT16_MAX); }


// Used when the entry has no name. The lists that start with the defaults command get that command
// alone; the others get tool, speed, force and offset spelled out from the default values.
void AppendDefaultConditionCommands(std::string* out) {
    const int list = CurrentConditionListIndex();
    if (SendsDefaultsFirst(list)) {
        *out = CommandFormat(CmdDefaults);
        return;
    }
    const int t = ToolNumber(DefaultToolName());
    AppendCommand(out, CmdSelectTool, t);
    if (list == kTarnexList) AppendCommand(out, CmdSpeedDecimalAlt, static_cast<double>(DefaultSpeedReal()), t);
    else AppendCommand(out, CmdSpeed, WireShort(DefaultSpeed()), t);
    AppendCommand(out, CmdForce, WireShort(DefaultPress()), t);
    AppendCommand(out, CmdToolOffset, static_cast<double>(DefaultOffset()));
}

// The commands of entry `entry`, row `pass`, of the current list. With
// useDefaults an unset (-1) speed, press or offset is sent as the list's
// default on the lists that do not start with "DF1;".
void AppendEntryCommands(int entry, int pass, bool useDefaults, std::string* out) {
    const int list = CurrentConditionListIndex();
    const bool defaults = useDefaults && !SendsDefaultsFirst(list);
    if (SendsDefaultsFirst(list)) out->append(CommandFormat(CmdDefaults));

    char tool[kConditionTextSize];
    // An error raised here or below ends in the CatchErrors of MakeToolConditionCommand, so a
    // half-built command is not handed out.
    RaiseIfError(ReadConditionParamText(list, entry, pass, CondTool, tool));
    const int t = ToolNumber(tool);
    AppendCommand(out, CmdSelectTool, t);

    if (list != kMillingList) {
        if (list == kTarnexList) {
            // -1 stands for unset. It is exact in a float, so the plain comparison below is
            // reliable.
            float speed = -1.0f;
            RaiseIfError(ReadConditionParamFloat(list, entry, pass, CondSpeed, &speed));
            if (speed != -1.0f) AppendCommand(out, CmdSpeedDecimalAlt, static_cast<double>(speed), t);
            else if (defaults) AppendCommand(out, CmdSpeedDecimalAlt, static_cast<double>(DefaultSpeedReal()), t);
        } else {
            int16_t speed = -1;
            RaiseIfError(ReadConditionParamShort(list, entry, pass, CondSpeed, &speed));
            // The value is already 16 bits wide, so it needs no WireShort, unlike the default.
            if (speed != -1) AppendCommand(out, CmdSpeed, static_cast<int>(speed), t);
            else if (defaults) AppendCommand(out, CmdSpeed, WireShort(DefaultSpeed()), t);
        }
        int16_t press = -1;
        RaiseIfError(ReadConditionParamShort(list, entry, pass, CondPress, &press));
        if (press != -1) AppendCommand(out, CmdForce, static_cast<int>(press), t);
        else if (defaults) AppendCommand(out, CmdForce, WireShort(DefaultPress()), t);
        float offset = -1.0f;
        RaiseIfError(ReadConditionParamFloat(list, entry, pass, CondOffset, &offset));
        if (offset != -1.0f) AppendCommand(out, CmdToolOffset, static_cast<double>(offset));
        else if (defaults) AppendCommand(out, CmdToolOffset, static_cast<double>(DefaultOffset()));
    }

    // The corrections go out as a full set or not at all, numbered from 1 while the array counts
    // from 0.
    if (list == 1 || list == 3 || list == kTarnexList) {
        int16_t available = 0;
        float corrections[kThetaCount] = {};
        RaiseIfError(ReadThetaSet(list, entry, pass, &available, corrections));
        if (available != 0)
            for (int i = 0; i < kThetaCount; ++i)
                AppendCommand(out, CmdZG, static_cast<double>(corrections[i]), i + 1);
    }

    if (list == kMillingList) {
        float thickness = 0.0f;
        RaiseIfError(ReadConditionParamFloat(list, entry, pass, CondThickness, &thickness));
        // Thickness has no unset value here and is sent even when it is 0.
        AppendCommand(out, CmdJW, MillimetreTenths(thickness));
        float depth = -1.0f;
        RaiseIfError(ReadConditionParamFloat(list, entry, pass, CondCuttingDepth, &depth));
        // What is sent is the material left under the cut, not the depth itself: thickness 5.0 and
        // depth 3.2 leave 1.8 mm, sent as 18.
        if (depth != -1.0f) AppendCommand(out, CmdMillingDepth, MillimetreTenths(thickness - depth));
        int16_t rpm = -1;
        RaiseIfError(ReadConditionParamShort(list, entry, pass, CondRpm, &rpm));
        if (rpm != -1) AppendCommand(out, CmdJM, static_cast<int>(rpm));
        float speed = -1.0f;
        RaiseIfError(ReadConditionParamFloat(list, entry, pass, CondSpeed, &speed));
        if (speed != -1.0f) AppendCommand(out, CmdSpeedDecimal, static_cast<double>(speed), t);
        int16_t zSpeed = -1;
        RaiseIfError(ReadConditionParamShort(list, entry, pass, CondZSpeed, &zSpeed));
        if (zSpeed != -1) AppendCommand(out, CmdJV, static_cast<int>(zSpeed));
    }
}

// The entry of that name in the current list; raises when there is none.
int EntryNamed(const char* name) {
    const int list = CurrentConditionListIndex();
    const int entry = FindCondition(list, name);
    // FindCondition reports a missing name by an index at or past the count; without this test
    // that index would be used to read parameters.
    if (entry >= ConditionCount(list)) RaiseIfError(UnknownError);
    return entry;
}

// Unset values are filled from the defaults here, whereas AppendNamedConditionCommands leaves them
// out.
void AppendListConditionCommands(const char* name, long pass, std::string* out) {
    AppendEntryCommands(EntryNamed(name), static_cast<int>(pass), true, out);
}

void AppendNamedConditionCommands(const char* name, long pass, std::string* out) {
    AppendEntryCommands(EntryNamed(name), static_cast<int>(pass), false, out);
}

// Here the name is a tool's, not a condition's. A null name gives the defaults command alone on
// the lists that start with it, and the default tool on the others.
void AppendToolSelectCommand(const char* name, std::string* out) {
    const int list = CurrentConditionListIndex();
    out->clear();
    if (SendsDefaultsFirst(list)) {
        out->append(CommandFormat(CmdDefaults));
        if (name == nullptr) return;
    }
    AppendCommand(out, CmdSelectTool, ToolNumber(name != nullptr ? name : DefaultToolName()));
}

// The tool is selected in any case; speed, force and offset each have their own switch, and one
// that is off sends nothing.
void AppendPlotValueCommands(std::string* out) {
    const int list = CurrentConditionListIndex();
    if (SendsDefaultsFirst(list)) out->append(CommandFormat(CmdDefaults));
    const int t = ToolNumber(gSettings->plotTool);
    AppendCommand(out, CmdSelectTool, t);
    if (gSettings->plotSpeedEnable != 0) {
        if (list == kTarnexList)
            AppendCommand(out, CmdSpeedDecimalAlt, static_cast<double>(gSettings->plotTarnexSpeed), t);
        else AppendCommand(out, CmdSpeed, WireShort(gSettings->plotSpeed), t);
    }
    if (gSettings->plotPressEnable != 0) AppendCommand(out, CmdForce, WireShort(gSettings->plotPress), t);
    if (gSettings->plotOffsetEnable != 0) AppendCommand(out, CmdToolOffset, static_cast<double>(gSettings->plotOffset));
}

}  // namespace

int MillimetreTenths(float millimetres) {
    double tenths = static_cast<double>(millimetres) * 10.0;
    // The nudge away from zero undoes float error before the cut: 1.3f is slightly below 1.3 and
    // gives 12.9999995 tenths, which would truncate to 12; with 0.001 added it gives 13.
    tenths += tenths < 0 ? -1e-3 : 1e-3;
    tenths = std::trunc(tenths);
    // Written as a negated comparison so that NaN enters this branch too and becomes 0. Converting
    // NaN or a value beyond int would be undefined, so the limits are applied before the cast.
    if (!(tenths > -32768.0)) return std::isnan(tenths) ? 0 : -32768;
    if (tenths > 32767.0) return 32767;
    return static_cast<int>(tenths);
}

// The model's tool set is asked first and overrides the list. The result is 0 when the name gives
// no number.
int ToolNumber(const char* toolName) {
    if (UsesToolSetCt1ToCt7()) return LookUp(kCt1ToCt7Tools, toolName);
    int16_t number = 0;
    switch (CurrentConditionListIndex()) {
    case 0:
        return LookUp(kRollTools, toolName);
    case 1:
    case 7:
        // The scan takes a leading number and ignores what follows it.
        return ScanC(toolName, "%hd", &number) == 1 ? number : 0;
    case 2:
        // This list has a single tool number, whatever the name says.
        return 16;
    case 3: {
        // A number is taken as it stands. Other text is taken as a displayed tool name, turned
        // back into its key and matched by key, so the table holds no translated names.
        if (ScanC(toolName, "%hd", &number) == 1) return number;
        const char* key = KeyForText("[TOOL_SETUP_DIALOG]", toolName);
        for (const FlatbedToolRow& row : FlatbedToolNumberTable) {
            // Stops before the closing row's empty key is compared, so an empty key cannot match
            // it.
            if (row.number[0] == '\0') break;
            if (std::strcmp(row.key, key) == 0) return ScanC(row.number, "%hd", &number) == 1 ? number : 0;
        }
        return 0;
    }
    case 4:
        return LookUp(kPellaTools, toolName);
    default:
        return 0;
    }
}

bool IsAssignedConditionAvailable(const char* name) {
    // With a tool per entry the name is not looked up in the condition list.
    if (AssignsToolPerEntry()) return true;
    const int list = CurrentConditionListIndex();
    return FindCondition(list, name) < ConditionCount(list);
}

int32_t MakeToolConditionCommand(const char* name, long pass, std::string* out) {
    out->clear();
    if (!IsKorvel2Language()) return 0;
    char key[kLastToolCommandKeySize];
    // A missing name gets a key no real name can have.
    FormatC(key, sizeof key, "%s,%ld", name != nullptr ? name : "\x01", pass);
    // Same name and pass as last time: 0 with empty text means nothing to send, not a failure. The
    // key holds nothing else, so a changed setting or list goes unnoticed until
    // ResetLastToolCommand is called.
    if (std::strcmp(key, gLastKey) == 0) return 0;

    const int32_t code = CatchErrors([&] {
        // A flatbed frame cut pass skips both per-entry branches and takes its command from the
        // cut condition settings.
        if (AssignsMediaPerEntry() && !IsFlatbedFrameCutPass()) {
            if (name != nullptr) AppendListConditionCommands(name, pass, out);
            else AppendDefaultConditionCommands(out);
        } else if (!AssignsToolPerEntry() || IsFlatbedFrameCutPass()) {
            if (gSettings->cutConditionType == 1) AppendNamedConditionCommands(gSettings->cutConditionName, pass, out);
            else if (gSettings->cutConditionType == 2) AppendPlotValueCommands(out);
        } else {
            AppendToolSelectCommand(name, out);
        }
    });
    if (code != 0) {
        out->clear();
        return code;
    }
    // Stored only now, after the build succeeded. Both buffers have the same size, so the whole
    // array is copied.
    std::memcpy(gLastKey, key, sizeof key);
    return 0;
}

// A built key contains a comma, so it cannot equal the empty one and the next call builds its
// command again.
void ResetLastToolCommand() { gLastKey[0] = '\0'; }

// Points at the live buffer: the text changes with the next successful build or reset, so copy it
// to keep it.
const char* LastToolCommandKey() { return gLastKey; }

}  // namespace plexant
