// The host's scripted user on the emulated dialogs: inside the modal loop a
// dialog runs the actions its host queued for it (the stand-in host's
// `dialog NAME VERB ...` lines), each as the user's press, move, release,
// typing or key would reach the item, then ends as the script says, else as
// the host decides, else by its default button. What an event made change is
// painted before the next one, and between two actions the toolkit's loop
// runs until the window shows what the action changed, as it does between a
// user's actions; a whole-dialog picture is the window's content then, as
// the toolkit draws it.
#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/stopwatch.h>

#include <cairo.h>
#include <cmath>
#include <string>

#include "dialogmgr/emulation.h"

namespace plexant::dm {

namespace {

hostsdk::DialogPoint Centre(const WxADMItem* item) {
    return {(item->bounds.right - item->bounds.left) / 2, (item->bounds.bottom - item->bounds.top) / 2};
}

hostsdk::DialogPoint RowPoint(const WxADMItem*, int32_t position) {
    const int32_t h = kListRowHeight;
    return {2, (position - 1) * h + h / 2};
}

void EndByKey(WxADMDialog* dialog, const std::string& key) {
    const int32_t id = key == "enter" ? dialog->defaultId : dialog->cancelId;
    WxADMItem* button = FindItem(dialog, id);
    if (button != nullptr && IsPushButton(button) && button->visible && button->enabled) ClickItem(button);
    if (key == "close" && IsLive(dialog) && !dialog->ended) EndDialog(dialog, dialog->cancelId);
}

bool SavePicture(const wxBitmap& bitmap, const std::string& file) {
    wxLogNull quiet;
    return bitmap.IsOk() && bitmap.ConvertToImage().SaveFile(FromUtf8(file), wxBITMAP_TYPE_PNG);
}

bool SnapshotDialog(WxADMDialog* dialog, const std::string& file) { return SavePicture(DialogBitmap(dialog), file); }

// The paints that the invalidations and refreshes of an event asked for, now:
// the events of one action follow each other without the modal loop in between.
void PaintPending(WxADMDialog* dialog) {
    ShowChangedMenus();
    if (IsLive(dialog)) dialog->Update();
}

#if defined(__WXGTK__)
void OnFramePainted(void*, void* painted) { *static_cast<bool*>(painted) = true; }

// The toolkit's loop runs until the dialog's window has painted a frame that
// began after the display had answered every request made so far (a closed
// window's exposes, a new widget's mapping): its layout and every repaint
// asked for are then on the screen; again while the display sent more
// meanwhile. The guards only keep a display that never answers from
// holding the script.
void Settle(WxADMDialog* dialog) {
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    auto mapped = Toolkit<int (*)(void*)>("gtk_widget_get_mapped");
    auto clockOf = Toolkit<void* (*)(void*)>("gtk_widget_get_frame_clock");
    auto queueDraw = Toolkit<void (*)(void*, int, int, int, int)>("gtk_widget_queue_draw_area");
    auto display = Toolkit<void* (*)()>("gdk_display_get_default");
    auto sync = Toolkit<void (*)(void*)>("gdk_display_sync");
    auto pending = Toolkit<int (*)()>("gtk_events_pending");
    auto connect = Toolkit<unsigned long (*)(void*, const char*, void (*)(void*, void*), void*, void*, int)>(
        "g_signal_connect_data");
    auto disconnect = Toolkit<void (*)(void*, unsigned long)>("g_signal_handler_disconnect");
    if (loop == nullptr || !mapped || !clockOf || !queueDraw || !display || !sync || !pending || !connect ||
        !disconnect)
        return;
    const wxStopWatch watch;
    constexpr long kGuardMs = 10000;
    const auto live = [dialog] { return IsLive(dialog) && !dialog->ended && dialog->IsShown(); };
    while (live() && mapped(dialog->GetHandle()) == 0 && watch.Time() < kGuardMs) loop->DispatchTimeout(50);
    for (int round = 0; round < 5 && live() && mapped(dialog->GetHandle()) != 0; ++round) {
        sync(display());
        void* clock = clockOf(dialog->GetHandle());
        if (clock == nullptr) return;
        bool painted = false;
        const unsigned long handler = connect(clock, "after-paint", OnFramePainted, &painted, nullptr, 0);
        queueDraw(dialog->GetHandle(), 0, 0, 1, 1);
        while (!painted && live() && watch.Time() < kGuardMs) loop->DispatchTimeout(50);
        if (IsLive(dialog)) disconnect(clock, handler);
        sync(display());
        if (pending() == 0) return;
    }
}
#else
void Settle(WxADMDialog* dialog) {
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive(); loop != nullptr && IsLive(dialog))
        loop->YieldFor(wxEVT_CATEGORY_UI);
}
#endif

bool RunVerb(WxADMDialog* dialog, const hostsdk::DialogScriptAction& action, std::string* error);

}  // namespace

wxBitmap DialogBitmap(WxADMDialog* dialog) {
    ShowChangedMenus();
    Settle(dialog);
    const wxSize size = dialog->GetClientSize();
    const int w = std::max(1, size.x), h = std::max(1, size.y);
#if defined(__WXGTK__)
    // The window's content as the toolkit draws it on the screen, drawn once more into pixels of our own:
    // other programs' windows over it on a shared display do not show.
    auto draw = Toolkit<void (*)(void*, cairo_t*)>("gtk_widget_draw");
    auto mapped = Toolkit<int (*)(void*)>("gtk_widget_get_mapped");
    void* client = dialog->m_wxwindow != nullptr ? dialog->m_wxwindow : dialog->GetHandle();
    if (draw != nullptr && mapped != nullptr && client != nullptr && mapped(client) != 0) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
        cairo_t* cr = cairo_create(surface);
        draw(client, cr);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        wxImage image(w, h);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        unsigned char* rgb = image.GetData();
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
            for (int x = 0; x < w; ++x, rgb += 3) {
                rgb[0] = static_cast<unsigned char>(row[x] >> 16);
                rgb[1] = static_cast<unsigned char>(row[x] >> 8);
                rgb[2] = static_cast<unsigned char>(row[x]);
            }
        }
        cairo_surface_destroy(surface);
        return wxBitmap(image);
    }
#endif
    wxBitmap bitmap(w, h, 24);
    {
        wxMemoryDC out(bitmap);
        wxClientDC screen(dialog);
        out.Blit(0, 0, w, h, &screen, 0, 0);
    }
    return bitmap;
}

bool RunAction(WxADMDialog* dialog, const hostsdk::DialogScriptAction& action, std::string* error) {
    const bool ran = RunVerb(dialog, action, error);
    PaintPending(dialog);
    if (IsLive(dialog) && !dialog->ended) Settle(dialog);
    return ran;
}

namespace {

bool RunVerb(WxADMDialog* dialog, const hostsdk::DialogScriptAction& action, std::string* error) {
    const std::string verb = action.verb;
    if (verb == "end") {
        EndDialog(dialog, action.item);
        return true;
    }
    if (verb == "enter" || verb == "escape" || verb == "close") {
        EndByKey(dialog, verb);
        return true;
    }
    const std::string where = "dialog \"" + dialog->name + "\" item " + std::to_string(action.item);
    WxADMItem* item = FindItem(dialog, action.item);
    if (verb == "snapshot") {
        if (action.item == 0) {
            if (!SnapshotDialog(dialog, action.text)) {
                *error = where + ": snapshot: cannot write " + std::string(action.text);
                return false;
            }
            dialog->snapshots.emplace_back(action.text);
            return true;
        }
        if (item == nullptr) {
            *error = where + ": no such item";
            return false;
        }
        PaintItem(item);
        if (!item->backing) {
            *error = where + ": snapshot: it has not been painted";
            return false;
        }
        if (!SavePicture(*item->backing, action.text)) {
            *error = where + ": snapshot: cannot write " + std::string(action.text);
            return false;
        }
        return true;
    }
    if (item == nullptr) {
        *error = where + ": no such item";
        return false;
    }
    if (!item->visible || !item->enabled) {
        *error = where + (item->visible ? ": disabled" : ": hidden");
        return false;
    }
    const bool list = IsListBox(item);
    const int32_t rows = list ? static_cast<int32_t>(item->list->entries.size()) : 0;
    const hostsdk::DialogPoint at = action.at ? action.from : Centre(item);
    const bool right = action.right != 0;
    if (verb == "set") {
        TypeText(item, action.text);
    } else if (verb == "click") {
        PressItem(item, at, action.modifiers, right);
        PaintPending(dialog);
        if (IsLive(item)) ReleaseItem(item, at, action.modifiers);
    } else if (verb == "doubleclick") {
        if (list && !action.at && (action.value < 1 || action.value > rows)) {
            *error = where + ": no entry " + std::to_string(action.value);
            return false;
        }
        const hostsdk::DialogPoint point = list && !action.at ? RowPoint(item, action.value) : at;
        PressItem(item, point, action.modifiers, right);
        PaintPending(dialog);
        if (IsLive(item)) ReleaseItem(item, point, action.modifiers);
        PaintPending(dialog);
        if (IsLive(item)) DoubleClickItem(item, point, action.modifiers);
        PaintPending(dialog);
        if (IsLive(item)) ReleaseItem(item, point, action.modifiers);
    } else if (verb == "choose") {
        if (!list) {
            if (!ChooseEntry(item, action.value)) {
                *error = where + ": no entry " + std::to_string(action.value);
                return false;
            }
        } else {
            if (action.value < 1 || action.value > rows) {
                *error = where + ": no entry " + std::to_string(action.value);
                return false;
            }
            PressItem(item, RowPoint(item, action.value), action.modifiers, right);
            PaintPending(dialog);
            if (IsLive(item)) ReleaseItem(item, RowPoint(item, action.value), action.modifiers);
        }
    } else if (verb == "press") {
        PressItem(item, action.from, action.modifiers, right);
    } else if (verb == "move") {
        MoveItem(item, action.from, action.modifiers);
    } else if (verb == "hover") {
        if (dialog->pressed == item) {
            *error = where + ": hover while a button is held there";
            return false;
        }
        TrackEvent(item, hostsdk::kTrackMouseMove, action.from, action.modifiers);
    } else if (verb == "release") {
        if (dialog->pressed != item) {
            *error = where + ": no button is held there";
            return false;
        }
        ReleaseItem(item, action.from, action.modifiers);
    } else if (verb == "drag") {
        // The points are where the pointer goes, in the item's pixels as it lay at the press: an
        // item that moves under the drag (a resize grip) gets them where they now lie in it.
        const hostsdk::DialogRect start = item->bounds;
        const auto seen = [item, start](hostsdk::DialogPoint p) {
            return hostsdk::DialogPoint{p.h - (item->bounds.left - start.left), p.v - (item->bounds.top - start.top)};
        };
        PressItem(item, action.from, action.modifiers, right);
        PaintPending(dialog);
        const auto sign = [](int32_t d) { return d > 0 ? 1 : d < 0 ? -1 : 0; };
        const hostsdk::DialogPoint first{action.from.h + sign(action.to.h - action.from.h),
                                         action.from.v + sign(action.to.v - action.from.v)};
        if (IsLive(item)) MoveItem(item, seen(first), action.modifiers);
        const int32_t steps = std::max(1, action.steps);
        for (int32_t i = 1; i <= steps && IsLive(item); ++i) {
            PaintPending(dialog);
            const double t = static_cast<double>(i) / steps;
            const hostsdk::DialogPoint p{static_cast<int32_t>(std::lround(first.h + (action.to.h - first.h) * t)),
                                         static_cast<int32_t>(std::lround(first.v + (action.to.v - first.v) * t))};
            MoveItem(item, seen(p), action.modifiers);
        }
        PaintPending(dialog);
        if (IsLive(item)) ReleaseItem(item, seen(action.to), action.modifiers);
    } else if (verb == "tick") {
        if (!TimerRunning(item)) {
            *error = where + ": no timer running";
            return false;
        }
        FireTimer(item);
    } else {
        *error = "unknown dialog action " + verb;
        return false;
    }
    return true;
}

}  // namespace

void RunScript(WxADMDialog* dialog) {
    const hostsdk::DialogScriptSuite* script = ScriptSuite();
    if (script == nullptr || !IsLive(dialog)) return;
    hostsdk::DialogScriptAction action{};
    Settle(dialog);  // the dialog as the user first sees it
    while (IsLive(dialog) && !dialog->ended && script->NextAction(dialog->name.c_str(), &action) != 0) {
        std::string error;
        if (!RunAction(dialog, action, &error)) dialog->problems.push_back(error);
        if (std::string(action.verb) == "end") break;
    }
    if (!IsLive(dialog) || dialog->ended) {
        if (IsLive(dialog) && dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
        return;
    }
    int32_t item = 0;
    if (script->ScriptedEnd != nullptr &&
        script->ScriptedEnd(dialog->name.c_str(), dialog->resourceId, dialog->userData, &item) != 0) {
        EndDialog(dialog, item);
    } else {
        WxADMItem* button = FindItem(dialog, dialog->defaultId);
        if (button != nullptr && button->visible && button->enabled) ClickItem(button);
        if (IsLive(dialog) && !dialog->ended) EndDialog(dialog, dialog->defaultId);
    }
    if (IsLive(dialog) && dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
}

}  // namespace plexant::dm
