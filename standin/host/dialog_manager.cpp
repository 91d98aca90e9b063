// The host's dialog manager as far as the plug-in calls it: "ADM Dialog
// Suite".Modal records the call, runs the dialog's init proc on a dialog of
// its own and ends it with the item the modal hook chooses (1 without one).
#include <memory>

#include "host_state.h"

namespace standin {
namespace {

using detail::State;

// What a DialogRef points at while its Modal call runs.
struct DialogObject {
    void* userData;
};

// Keeps a dialog known to GetUserData exactly while its Modal call runs.
class LiveDialog {
public:
    explicit LiveDialog(void* userData) : dialog_(std::make_unique<DialogObject>(DialogObject{userData})) {
        State().liveDialogs.insert(dialog_.get());
    }
    ~LiveDialog() { State().liveDialogs.erase(dialog_.get()); }
    LiveDialog(const LiveDialog&) = delete;
    LiveDialog& operator=(const LiveDialog&) = delete;

    hostsdk::DialogRef ref() const { return reinterpret_cast<hostsdk::DialogRef>(dialog_.get()); }

private:
    std::unique_ptr<DialogObject> dialog_;
};

int32_t Modal(hostsdk::PluginRef, const char* name, int32_t resourceId, int32_t, hostsdk::DialogInitProc init,
              void* userData, int32_t) {
    detail::EnterCall("ADM Dialog Suite.Modal");
    const ModalCall call{name ? name : "", resourceId, userData};
    State().modalCalls.push_back(call);

    LiveDialog dialog(userData);
    if (init != nullptr) init(dialog.ref());
    const auto hook = State().modalHook;
    return hook ? hook(call) : 1;
}

void* GetUserData(hostsdk::DialogRef dialog) {
    detail::EnterCall("ADM Dialog Suite.GetUserData");
    const void* object = reinterpret_cast<const void*>(dialog);
    if (!State().liveDialogs.contains(object)) return nullptr;
    return reinterpret_cast<const DialogObject*>(dialog)->userData;
}

const hostsdk::ADMDialogSuite kADMDialogSuite{Modal, GetUserData};

}  // namespace

namespace detail {

const hostsdk::ADMDialogSuite* ADMDialogSuiteRecord() { return &kADMDialogSuite; }

}  // namespace detail

const std::vector<ModalCall>& ModalCalls() { return State().modalCalls; }

void SetModalHook(std::function<int32_t(const ModalCall&)> hook) { State().modalHook = std::move(hook); }

}  // namespace standin
