// The notice a command shows while this build does not hold it yet.
#include "shell/not_available.h"

#include "shell/localize.h"
#include "shell/suites.h"

namespace plexant {

int32_t ShowNotAvailable() {
    const char* text = Localize("<kNotAvailableMsg>");
    if (sADMBasic != nullptr && sADMBasic->ShowMessageAlert != nullptr) {
        sADMBasic->ShowMessageAlert(text);
    } else if (sAIUser != nullptr && sAIUser->MessageAlert != nullptr) {
        sAIUser->MessageAlert(text);
    }
    return 0;
}

bool DialogSuitesServed() {
    return sADMDialog != nullptr && sADMDialog->DialogModal != nullptr && sADMItem != nullptr && sADMBasic != nullptr;
}

}  // namespace plexant
