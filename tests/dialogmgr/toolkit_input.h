// A person's mouse and keyboard on the emulated dialogs, as the display
// delivers them: toolkit (GDK) events on the windows the toolkit gives its
// widgets, handled by the toolkit as it handles the display's, so that they
// pass through the widgets' own handling (focus, typing into a field, the
// dialog's key hook, the toolkit's double click) before they reach the
// items. A double click is queued as the display queues one (press,
// release, press, double press, release) and the toolkit's loop takes it.
// Each event is later than the last, so that only a double click is one.
#pragma once
#include <gtest/gtest.h>
#include <wx/evtloop.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>
#include <wx/window.h>

#include <cstdint>
#include <functional>
#include <string>

#include "dialogmgr/emulation.h"

namespace plexant::testing {

// The toolkit's button event, as it lays it out.
struct ToolkitButtonEvent {
    int type;
    void* window;
    int8_t sendEvent;
    uint32_t time;
    double x, y;
    double* axes;
    unsigned state;
    unsigned button;
    void* device;
    double xRoot, yRoot;
};

// Its pointer motion event.
struct ToolkitMotionEvent {
    int type;
    void* window;
    int8_t sendEvent;
    uint32_t time;
    double x, y;
    double* axes;
    unsigned state;
    int16_t isHint;
    void* device;
    double xRoot, yRoot;
};

// Its key event.
struct ToolkitKeyEvent {
    int type;
    void* window;
    int8_t sendEvent;
    uint32_t time;
    unsigned state;
    unsigned keyval;
    int length;
    char* string;
    uint16_t hardwareKeycode;
    uint8_t group;
    unsigned isModifier : 1;
};

struct ToolkitKeymapKey {
    unsigned keycode;
    int group;
    int level;
};

struct ToolkitListLink {
    void* data;
    ToolkitListLink* next;
    ToolkitListLink* prev;
};

// Its focus change of a toplevel window.
struct ToolkitFocusEvent {
    int type;
    void* window;
    int8_t sendEvent;
    int16_t in;
};

// The toolkit's event types, modifier bits and key values used here.
inline constexpr int kMotion = 3, kPress = 4, kDoublePress = 5, kRelease = 7, kKeyPress = 8, kKeyRelease = 9,
                     kFocusChange = 12;
inline constexpr unsigned kShiftBit = 1u << 0, kControlBit = 1u << 2, kFirstButtonBit = 1u << 8;
inline constexpr unsigned kReturnKey = 0xff0d, kTabKey = 0xff09, kEscapeKey = 0xff1b;

// The input window the toolkit gives the widget for its events: one of its
// parent window's children that names the widget as its own, else the
// window it draws in.
inline void* InputWindowOf(void* widget) {
    auto windowOf = dm::Toolkit<void* (*)(void*)>("gtk_widget_get_window");
    auto children = dm::Toolkit<ToolkitListLink* (*)(void*)>("gdk_window_peek_children");
    auto owner = dm::Toolkit<void (*)(void*, void**)>("gdk_window_get_user_data");
    if (!windowOf || !children || !owner) return nullptr;
    for (ToolkitListLink* link = children(windowOf(widget)); link != nullptr; link = link->next) {
        void* data = nullptr;
        owner(link->data, &data);
        if (data == widget) return link->data;
    }
    return windowOf(widget);
}

// The window the toolkit delivers a control's mouse events in: a native
// widget's input window, or the window a self-drawn one draws in.
inline void* MouseWindowOf(wxWindow* control) {
    if (void* drawn = control->GTKGetDrawingWindow()) return drawn;
    return InputWindowOf(control->GetHandle());
}

// A time later than every event made before.
inline uint32_t NextEventTime() {
    static uint32_t time = 100000;
    return time += 1000;
}

inline void* PointerDevice() {
    auto display = dm::Toolkit<void* (*)()>("gdk_display_get_default");
    auto seat = dm::Toolkit<void* (*)(void*)>("gdk_display_get_default_seat");
    auto pointer = dm::Toolkit<void* (*)(void*)>("gdk_seat_get_pointer");
    return display && seat && pointer ? pointer(seat(display())) : nullptr;
}

inline void* KeyboardDevice() {
    auto display = dm::Toolkit<void* (*)()>("gdk_display_get_default");
    auto seat = dm::Toolkit<void* (*)(void*)>("gdk_display_get_default_seat");
    auto keyboard = dm::Toolkit<void* (*)(void*)>("gdk_seat_get_keyboard");
    return display && seat && keyboard ? keyboard(seat(display())) : nullptr;
}

// The event handled now, as the toolkit's loop hands one on.
inline void HandleNow(void* event) {
    auto handle = dm::Toolkit<void (*)(void*)>("gtk_main_do_event");
    auto release = dm::Toolkit<void (*)(void*)>("gdk_event_free");
    ASSERT_TRUE(handle && release);
    handle(event);
    release(event);
}

// The event queued behind what the display sent, for the toolkit's loop.
inline void Queue(void* event) {
    auto put = dm::Toolkit<void (*)(void*)>("gdk_event_put");
    auto release = dm::Toolkit<void (*)(void*)>("gdk_event_free");
    ASSERT_TRUE(put && release);
    put(event);
    release(event);
}

// A button event of the first button at (x, y) of the toolkit window.
inline void* NewButtonEvent(void* window, int type, int x, int y, unsigned state = 0) {
    auto make = dm::Toolkit<ToolkitButtonEvent* (*)(int)>("gdk_event_new");
    auto setDevice = dm::Toolkit<void (*)(void*, void*)>("gdk_event_set_device");
    auto ref = dm::Toolkit<void* (*)(void*)>("g_object_ref");
    if (!make || !setDevice || !ref || window == nullptr) return nullptr;
    ToolkitButtonEvent* event = make(type);
    event->window = ref(window);
    event->time = NextEventTime();
    event->x = x;
    event->y = y;
    event->button = 1;
    event->state = state | (type == kRelease ? kFirstButtonBit : 0u);
    setDevice(event, PointerDevice());
    return event;
}

inline void Press(void* window, int x, int y, unsigned state = 0) {
    void* event = NewButtonEvent(window, kPress, x, y, state);
    ASSERT_NE(event, nullptr) << "the control's mouse window";
    HandleNow(event);
}

inline void Release(void* window, int x, int y, unsigned state = 0) {
    void* event = NewButtonEvent(window, kRelease, x, y, state);
    ASSERT_NE(event, nullptr) << "the control's mouse window";
    HandleNow(event);
}

inline void Press(wxWindow* control, int x, int y, unsigned state = 0) { Press(MouseWindowOf(control), x, y, state); }
inline void Release(wxWindow* control, int x, int y, unsigned state = 0) {
    Release(MouseWindowOf(control), x, y, state);
}

inline void Click(wxWindow* control, int x, int y, unsigned state = 0) {
    Press(control, x, y, state);
    Release(control, x, y, state);
}

// The pointer moved to (x, y) of the control, the first button held or not.
inline void MoveTo(void* window, int x, int y, bool held) {
    auto make = dm::Toolkit<ToolkitMotionEvent* (*)(int)>("gdk_event_new");
    auto setDevice = dm::Toolkit<void (*)(void*, void*)>("gdk_event_set_device");
    auto ref = dm::Toolkit<void* (*)(void*)>("g_object_ref");
    ASSERT_TRUE(make && setDevice && ref && window != nullptr);
    ToolkitMotionEvent* event = make(kMotion);
    event->window = ref(window);
    event->time = NextEventTime();
    event->x = x;
    event->y = y;
    event->state = held ? kFirstButtonBit : 0u;
    setDevice(event, PointerDevice());
    HandleNow(event);
}

inline void MoveTo(wxWindow* control, int x, int y, bool held) { MoveTo(MouseWindowOf(control), x, y, held); }

// The dialog's window made the one with the keyboard, as a window manager
// makes a window a person clicks or a new dialog: the toolkit then tells
// its widgets of focus moves (a field left by Tab). Made again before each
// person's action, with nothing of the display handled in between, so that
// another program's window on the display cannot take it meanwhile.
inline void Activate(wxWindow* dialog) {
    auto make = dm::Toolkit<ToolkitFocusEvent* (*)(int)>("gdk_event_new");
    auto setDevice = dm::Toolkit<void (*)(void*, void*)>("gdk_event_set_device");
    auto ref = dm::Toolkit<void* (*)(void*)>("g_object_ref");
    auto windowOf = dm::Toolkit<void* (*)(void*)>("gtk_widget_get_window");
    ASSERT_TRUE(make && setDevice && ref && windowOf);
    ToolkitFocusEvent* event = make(kFocusChange);
    event->window = ref(windowOf(dialog->GetHandle()));
    event->sendEvent = 1;
    event->in = 1;
    setDevice(event, KeyboardDevice());
    HandleNow(event);
}

// The widget of the dialog's window that has the keyboard (null: none).
inline void* FocusWidget(wxWindow* dialog) {
    auto focus = dm::Toolkit<void* (*)(void*)>("gtk_window_get_focus");
    return focus ? focus(dialog->GetHandle()) : nullptr;
}

// The entry a person types into in the item's control: the field itself, a
// spin edit's field, a combo's entry.
inline void* EntryOf(const dm::WxADMItem* item) {
    if (wxWindow* field = dm::SpinText(item)) return field->GetHandle();
    if (dm::Is(item, hostsdk::kTextEditPopupType)) {
        auto child = dm::Toolkit<void* (*)(void*)>("gtk_bin_get_child");
        return child ? child(item->control->GetHandle()) : nullptr;
    }
    return item->control->GetHandle();
}

// A click into the item's entry, where a person clicks to type.
inline void ClickInto(const dm::WxADMItem* item) {
    void* window = InputWindowOf(EntryOf(item));
    Press(window, 4, 4);
    Release(window, 4, 4);
}

// Runs the toolkit's loop until the condition holds; false when it did not
// within the guard, which only keeps a broken build from hanging.
inline bool RunUntil(const std::function<bool()>& done, long guardMs = 20000) {
    const wxStopWatch watch;
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    while (!done()) {
        if (watch.Time() > guardMs) return false;
        if (loop != nullptr) loop->DispatchTimeout(10);
        else wxYield();
    }
    return true;
}

// The events the toolkit holds, handled.
inline void RunPending() {
    auto pending = dm::Toolkit<int (*)()>("gtk_events_pending");
    auto iteration = dm::Toolkit<int (*)(int)>("gtk_main_iteration_do");
    ASSERT_TRUE(pending && iteration);
    for (int i = 0; i < 1000 && pending() != 0; ++i) iteration(0);
}

// A double click at (x, y) of the control, queued as the display sends one,
// then handled by the toolkit's loop.
inline void DoubleClick(wxWindow* control, int x, int y) {
    for (const int type : {kPress, kRelease, kPress, kDoublePress, kRelease}) {
        void* event = NewButtonEvent(MouseWindowOf(control), type, x, y);
        ASSERT_NE(event, nullptr) << "the control's mouse window";
        Queue(event);
    }
    RunPending();
}

// A key pressed and let go in the dialog's window, to whichever of its
// widgets has the keyboard, with the modifiers held.
inline void Key(wxWindow* dialog, unsigned keyval, unsigned state = 0) {
    auto make = dm::Toolkit<ToolkitKeyEvent* (*)(int)>("gdk_event_new");
    auto setDevice = dm::Toolkit<void (*)(void*, void*)>("gdk_event_set_device");
    auto ref = dm::Toolkit<void* (*)(void*)>("g_object_ref");
    auto windowOf = dm::Toolkit<void* (*)(void*)>("gtk_widget_get_window");
    auto display = dm::Toolkit<void* (*)()>("gdk_display_get_default");
    auto keymapOf = dm::Toolkit<void* (*)(void*)>("gdk_keymap_get_for_display");
    auto keysOf = dm::Toolkit<int (*)(void*, unsigned, ToolkitKeymapKey**, int*)>("gdk_keymap_get_entries_for_keyval");
    auto unicodeOf = dm::Toolkit<uint32_t (*)(unsigned)>("gdk_keyval_to_unicode");
    auto dup = dm::Toolkit<char* (*)(const char*)>("g_strdup");
    auto gfree = dm::Toolkit<void (*)(void*)>("g_free");
    ASSERT_TRUE(make && setDevice && ref && windowOf && display && keymapOf && keysOf && unicodeOf && dup && gfree);
    void* window = windowOf(dialog->GetHandle());
    ASSERT_NE(window, nullptr);
    // The key on the keyboard that makes the value: the toolkit's key bindings look it up.
    ToolkitKeymapKey* keys = nullptr;
    int count = 0;
    uint16_t keycode = 0;
    uint8_t group = 0;
    if (keysOf(keymapOf(display()), keyval, &keys, &count) != 0 && count > 0) {
        keycode = static_cast<uint16_t>(keys[0].keycode);
        group = static_cast<uint8_t>(keys[0].group);
    }
    gfree(keys);
    const uint32_t unicode = unicodeOf(keyval);
    const std::string text = unicode >= 0x20 && unicode < 0x7f && (state & kControlBit) == 0
                                 ? std::string(1, static_cast<char>(unicode))
                                 : std::string();
    for (const int type : {kKeyPress, kKeyRelease}) {
        ToolkitKeyEvent* event = make(type);
        event->window = ref(window);
        event->time = NextEventTime();
        event->state = state;
        event->keyval = keyval;
        event->length = static_cast<int>(text.size());
        gfree(event->string);
        event->string = dup(text.c_str());
        event->hardwareKeycode = keycode;
        event->group = group;
        setDevice(event, KeyboardDevice());
        HandleNow(event);
    }
}

// Each character typed as its key (letters, digits and signs of a US keyboard).
inline void Type(wxWindow* dialog, const std::string& text) {
    for (const char c : text) {
        const bool shifted =
            (c >= 'A' && c <= 'Z') || std::string("~!@#$%^&*()_+{}|:\"<>?").find(c) != std::string::npos;
        Key(dialog, static_cast<unsigned char>(c), shifted ? kShiftBit : 0u);
    }
}

}  // namespace plexant::testing
