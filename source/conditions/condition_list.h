// The cut-condition lists in memory (gSettings->conditionLists, one DOMTree
// per ConditionListIndex 0..8) and the only operations that reach them:
// create, save and free a list; count, find and name entries; read and write
// parameters by CondParamId; remove, duplicate, rename, sort and add
// entries; make a media name unique. Every call looks its entries and
// elements up in the document (whose lookups by index resume their last walk).
//
// An entry n is the n-th CutCondition of the list, a row r the r-th
// Condition of an entry. Every operation that returns a code catches its own
// errors; 28682 stands for an absent list, a missing entry, row or element,
// or a parameter the family lacks.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "conditions/condition_files.h"
#include "conditions/condition_params.h"
#include "shell/model_capabilities.h"
#include "shell/tool_defaults.h"

namespace plexant {

// Lists.
int32_t NewConditionList(int index);
int32_t SaveConditionList(int index, const char* path);
void FreeConditionList(int index);

// The current list is gSettings->familyIndex: CurrentConditionListIndex and
// SetCurrentConditionListIndex of shell/model_capabilities.h.

// Reading.
int ConditionCount(int index);                 // 0 on any failure
int ConditionRowCount(int index, int entry);   // 0 on any failure
int FindCondition(int index, const char* name);  // the count when no entry has the name
char* ConditionName(int index, int entry, char* buffer, size_t size);  // "" on failure
// The row's first Tool text, or DefaultToolName() of the current list on any failure.
char* ConditionRowTool(int index, int entry, int row, char* buffer, size_t size);
int32_t FlatRowToEntryRow(int index, int flatRow, int* entry, int* row);
// buffer holds kConditionTextSize bytes.
int32_t ReadConditionElementText(int index, int entry, int row, int scope, const char* element, char* buffer);
int32_t ReadConditionParam(int index, int entry, int row, int paramId, char* buffer);
int32_t ReadConditionParamShort(int index, int entry, int row, int paramId, int16_t* value);
int32_t ReadConditionParamFloat(int index, int entry, int row, int paramId, float* value);
int32_t ReadConditionParamText(int index, int entry, int row, int paramId, char* buffer);
int32_t ReadThetaSet(int index, int entry, int row, int16_t* available, float corrections[kThetaCount]);
int32_t ReadDivideCutSet(int index, int entry, int row, DivideCutSet* set);

// Writing.
int32_t WriteConditionElementText(int index, int entry, int row, int scope, const char* element, const char* text);
int32_t WriteConditionParam(int index, int entry, int row, int paramId, const char* text);
int32_t SetConditionName(int index, int entry, const char* name);
// row 0 removes the entry, a later row only that row.
int32_t RemoveConditionOrRow(int index, int entry, int row);
// mode 1 duplicates the entry (the copy follows it under a unique name),
// mode 2 the row; other modes do nothing.
int32_t DuplicateConditionOrRow(int index, int entry, int row, int mode);
// name holds at least kConditionTextSize bytes. 0, OverlapedMediaNameErr
// after a rename (a notice), or MediaNameError for an empty name.
int32_t MakeUniqueConditionName(int index, char* name);
// The same for many names against one list (an import): the list's names
// are read once, and each name given out is added to them. A name that
// arrives again resumes its suffix chain where the last one ended, since
// every name before that point is still taken.
struct ConditionNames {
    std::unordered_set<std::string> taken;  // as MakeUniqueConditionName reads them; an unreadable one as ""
    struct Chain {
        std::string last;  // the name the last call gave out
        int counter;       // the suffix number that call would have tried next
    };
    std::unordered_map<std::string, Chain> chains;  // by the name as it arrived
};
ConditionNames ConditionNameSet(int index);
// As MakeUniqueConditionName, against names; the caller adds the result to names.taken.
int32_t MakeUniqueNameAmong(ConditionNames* names, char* name);
int32_t SortConditionsByName(int index);
int32_t AddConditionWithDefaults(int index, int position, const char* name);

// Whether the byte leads a double-byte character of code page 932.
bool IsCodePage932LeadByte(unsigned char byte);

}  // namespace plexant
