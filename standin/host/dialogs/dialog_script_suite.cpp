// "Plexant Dialog Script Suite": the host side of the newer builds' own
// dialog manager. It hands out the actions queued for a modal dialog (the
// same queue the headless dialog manager runs), answers the modal hook, and
// records each run as the headless manager records its own; it keeps the
// drawer calls that dialog manager reports in the one draw log, and the
// read-back it lends, through which the host's picture, state and action
// functions reach its items as they reach the headless ones.
#include <cstdio>
#include <string>
#include <vector>

#include "dialog_model.h"
#include "host/runtime/room.h"
#include "hostsdk/dialog_script_suite.h"
#include "room.h"

namespace standin {
namespace {

using namespace detail;

// Fills the callback table through which another dialog manager is fed and observed, and wraps the
// read-back table that it lends in return. NextAction hands out queued actions one at a time,
// ScriptedEnd lets a hook choose the ending item, and ModalEnded turns the finished run's record
// into a stored DialogRun. Actions, runs and draw lines live in Dm(), hooks and colour answers in
// State(), and the lent pointer in a static of its own. The Lent functions read that pointer on
// each call and report failure while it is null.
void ModalStarted(const char* name, int32_t resourceId, void* userData) {
    State().modalCalls.push_back(ModalCall{name ? name : "", resourceId, userData});
}

// Verb and text are copied into the record's own arrays, so the receiver holds no pointer into the
// host's strings. A string too long for its array is cut to fit and still ends in a zero.
void ToScriptAction(const DialogAction& action, hostsdk::DialogScriptAction* out) {
    *out = hostsdk::DialogScriptAction{};
    std::snprintf(out->verb, sizeof out->verb, "%s", action.verb.c_str());
    out->item = action.item;
    std::snprintf(out->text, sizeof out->text, "%s", action.text.c_str());
    out->value = action.value;
    out->from = action.from;
    out->to = action.to;
    out->at = action.at ? 1 : 0;
    out->modifiers = action.modifiers;
    out->right = action.right ? 1 : 0;
    out->steps = action.steps;
}

// Returns 1 with the next action in out, or 0 with out untouched once the queue for this name has
// run dry.
int32_t NextAction(const char* name, hostsdk::DialogScriptAction* out) {
    if (name == nullptr || out == nullptr) return 0;
    auto& queue = Dm().scripts[name];
    if (queue.empty()) return 0;
    // Taken by copy, because pop_front destroys the element that a reference would still name.
    const DialogAction action = queue.front();
    queue.pop_front();
    ToScriptAction(action, out);
    return 1;
}

int32_t ScriptedEnd(const char* name, int32_t resourceId, void* userData, int32_t* item) {
    // The hook is copied before it is called, so it may replace or clear State().modalHook while
    // it runs.
    const auto hook = State().modalHook;
    // Without a hook the caller's item stays as it was, and 0 says that no end was chosen here.
    if (!hook || item == nullptr) return 0;
    *item = hook(ModalCall{name ? name : "", resourceId, userData});
    return 1;
}

// Copies every string out of the record, null ones as empty, so the state outlives the memory the
// record points to. The entries array is read only when entryCount is above zero.
DialogItemState StateOf(const hostsdk::DialogItemRecord& r) {
    DialogItemState s;
    s.id = r.id;
    s.type = r.type ? r.type : "";
    s.text = r.text ? r.text : "";
    s.boolValue = r.boolValue;
    s.visible = r.visible != 0;
    s.enabled = r.enabled != 0;
    s.bounds = r.bounds;
    s.font = r.font;
    s.pictureId = r.pictureId;
    for (int32_t e = 0; e < r.entryCount; ++e) s.entries.emplace_back(r.entries[e] ? r.entries[e] : "");
    s.activeEntry = r.activeEntry;
    s.units = r.units;
    s.precision = r.precision;
    s.minimum = r.minimum;
    s.maximum = r.maximum;
    s.smallIncrement = r.smallIncrement;
    s.largeIncrement = r.largeIncrement;
    s.position = r.position;
    s.userData = r.userData;
    s.cursorId = r.cursorId;
    s.invalidations = r.invalidations;
    s.paints = r.paints;
    return s;
}

void ModalEnded(const hostsdk::DialogRunRecord* record) {
    if (record == nullptr) return;
    DialogRun run;
    run.name = record->name ? record->name : "";
    run.resourceId = record->resourceId;
    run.userData = record->userData;
    run.caption = record->caption ? record->caption : "";
    run.bounds = record->bounds;
    run.endItem = record->endItem;
    for (int32_t i = 0; i < record->itemCount; ++i) run.items.push_back(StateOf(record->items[i]));
    for (int32_t i = 0; i < record->problemCount; ++i)
        run.problems.emplace_back(record->problems[i] ? record->problems[i] : "");
    for (int32_t i = 0; i < record->snapshotCount; ++i)
        run.snapshots.emplace_back(record->snapshots[i] ? record->snapshots[i] : "");
    // The run is stored before the observer hears of it, so the observer already finds it in runs.
    // It is given the local copy, which stays valid even if it clears or extends that list.
    Dm().runs.push_back(run);
    const auto observer = Dm().observer;
    if (observer) observer(run);
}

// Copies all of the text or nothing. The terminator must fit too: a size of 4 takes "abc" but
// refuses "abcd", and a refusal leaves the buffer as it was.
int32_t CopyText(const std::string& text, char* buffer, int32_t size) {
    if (buffer == nullptr || size <= 0 || text.size() >= static_cast<size_t>(size)) return 0;
    std::snprintf(buffer, static_cast<size_t>(size), "%s", text.c_str());
    return 1;
}

// For the menu PopupShown told of last.
int32_t NextPopupAnswer(int32_t* position, char* text, int32_t size) {
    PopupAnswer answer;
    if (!TakePopupAnswer(&answer)) return 0;
    // Position and text are each optional: a null pointer skips that one, and the answer still
    // counts as taken.
    if (position != nullptr) *position = answer.position;
    CopyText(answer.text, text, size);
    return 1;
}

int32_t NextColourAnswer(int32_t* chosen, uint8_t* red, uint8_t* green, uint8_t* blue) {
    auto& answers = State().colourAnswers;
    // The pointers are tested before anything is popped, so a call that cannot receive an answer
    // does not use one up.
    if (answers.empty() || chosen == nullptr || red == nullptr || green == nullptr || blue == nullptr) return 0;
    const ColourAnswer answer = answers.front();
    answers.pop_front();
    *chosen = answer.chosen ? 1 : 0;
    *red = answer.red;
    *green = answer.green;
    *blue = answer.blue;
    return 1;
}

void DrawCall(const char* line) {
    if (line != nullptr) Dm().drawLog.emplace_back(line);
}

// Outside the host's state, which a reset forgets while the plug-in that
// lent it still runs; the plug-in withdraws it as it stops.
const hostsdk::DialogReadBack*& LentReadBack() {
    // Null means that nothing is lent. The reference returned lets the setter and the readers
    // share this one variable.
    static const hostsdk::DialogReadBack* readBack = nullptr;
    return readBack;
}

// Only the pointer is kept, so the table must stay in place until null is passed to withdraw it.
void SetReadBack(const hostsdk::DialogReadBack* readBack) { LentReadBack() = readBack; }

// The context is the Picture that a Lent function passed along. It is emptied first, so an
// unusable answer leaves an empty picture instead of an earlier one.
void TakePicture(void* context, int32_t width, int32_t height, const uint32_t* argb) {
    auto* picture = static_cast<Picture*>(context);
    *picture = Picture{};
    if (width <= 0 || height <= 0 || argb == nullptr) return;
    picture->width = width;
    picture->height = height;
    // Rows follow one another without padding: 2 by 3 reads six pixels. The cast comes before the
    // product, which would overflow 32 bits at 70000 by 70000.
    picture->argb.assign(argb, argb + static_cast<size_t>(width) * height);
}

void TakeItem(void* context, const hostsdk::DialogItemRecord* item) {
    if (item != nullptr) *static_cast<DialogItemState*>(context) = StateOf(*item);
}

void PopupShown(int32_t count, const char* const* entries) {
    std::vector<std::string> shown;
    // A null array counts as an empty menu whatever the count says, and a null entry keeps its row
    // as an empty string, so later positions do not shift.
    for (int32_t i = 0; i < count && entries != nullptr; ++i) shown.emplace_back(entries[i] ? entries[i] : "");
    SetLastPopupMenu(std::move(shown));
}

// Filled by position, so the order here must follow the order of the fields in the suite's
// declaration.
const hostsdk::DialogScriptSuite kDialogScriptSuite{ModalStarted,    NextAction,       ScriptedEnd, ModalEnded,
                                                    NextPopupAnswer, NextColourAnswer, DrawCall,    SetReadBack,
                                                    PopupShown,      EnterCall};

}  // namespace

namespace detail {
const hostsdk::DialogScriptSuite* DialogScriptSuiteRecord() { return &kDialogScriptSuite; }

// The lender delivers the pixels by calling TakePicture with this picture as its context. False
// means that nothing is lent or that the lender answered 0.
bool LentItemPicture(hostsdk::ItemRef item, bool paint, Picture* picture) {
    const hostsdk::DialogReadBack* r = LentReadBack();
    return r != nullptr && r->ItemPicture(item, paint ? 1 : 0, TakePicture, picture) != 0;
}
bool LentImagePicture(hostsdk::ImageRef image, Picture* picture) {
    const hostsdk::DialogReadBack* r = LentReadBack();
    return r != nullptr && r->ImagePicture(image, TakePicture, picture) != 0;
}
bool LentDialogPicture(hostsdk::DialogRef dialog, Picture* picture) {
    const hostsdk::DialogReadBack* r = LentReadBack();
    return r != nullptr && r->DialogPicture(dialog, TakePicture, picture) != 0;
}
bool LentItemState(hostsdk::ItemRef item, DialogItemState* state) {
    const hostsdk::DialogReadBack* r = LentReadBack();
    return r != nullptr && r->ItemState(item, TakeItem, state) != 0;
}
int32_t LentPluginCursor() {
    const hostsdk::DialogReadBack* r = LentReadBack();
    // 0 stands alike for no read-back, for a table without this entry and for a cursor reported as
    // 0.
    return r != nullptr && r->PluginCursor != nullptr ? r->PluginCursor() : 0;
}
int LentRunAction(hostsdk::DialogRef dialog, const DialogAction& action, std::string* error) {
    const hostsdk::DialogReadBack* r = LentReadBack();
    // -1 tells a caller that there is no lender to ask, as distinct from 0, an action that was
    // tried and refused.
    if (r == nullptr) return -1;
    hostsdk::DialogScriptAction out{};
    ToScriptAction(action, &out);
    char reason[512] = "";
    const int32_t ran = r->RunAction(dialog, &out, reason, sizeof reason);
    // The error is written only on a refusal. The reason starts out empty, so a lender that gives
    // none yields an empty message and not stray bytes.
    if (ran == 0) *error = reason;
    return ran;
}
}  // namespace detail

}  // namespace standin
