// The read-back the emulated dialog manager lends a host that serves the
// script suite: an item's, image's or dialog's pixels, an item's state, one
// user action on a live dialog and the plug-in cursor made current, so that
// the host's picture, state, action and cursor functions reach these dialogs
// as they reach its own.
#include <wx/bitmap.h>
#include <wx/image.h>

#include <string>
#include <vector>

#include "dialogmgr/emulation.h"
#include "shell/text_copy.h"

namespace plexant::dm {

namespace {

// Packs the image's RGB bytes into one 32-bit word per pixel and calls the sink once, before
// returning. The buffer is a local, so a sink that needs the pixels later must copy them.
void Hand(const wxImage& image, hostsdk::DialogPictureSink sink, void* context) {
    // An image that is not valid still reaches the sink, as 0 x 0 with null pixels, and the
    // callers below still return 1; their 0 means a bad reference or a null sink.
    if (!image.IsOk()) {
        sink(context, 0, 0, nullptr);
        return;
    }
    const int w = image.GetWidth(), h = image.GetHeight();
    const unsigned char* rgb = image.GetData();
    std::vector<uint32_t> argb(static_cast<size_t>(w) * h);
    // Bytes 0x12, 0x34, 0x56 become 0xFF123456: red is highest, and the top byte makes each pixel
    // opaque.
    for (size_t i = 0; i < argb.size(); ++i)
        argb[i] = 0xFF000000u | (uint32_t{rgb[i * 3]} << 16) | (uint32_t{rgb[i * 3 + 1]} << 8) | rgb[i * 3 + 2];
    sink(context, w, h, argb.data());
}

int32_t ItemPicture(hostsdk::ItemRef ref, int32_t paint, hostsdk::DialogPictureSink sink, void* context) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr || sink == nullptr) return 0;
    // With paint 0 the backing is read as it stands.
    if (paint != 0) PaintItem(item);
    Hand(item->backing ? item->backing->ConvertToImage() : wxImage(), sink, context);
    return 1;
}

int32_t ImagePicture(hostsdk::ImageRef ref, hostsdk::DialogPictureSink sink, void* context) {
    WxADMImage* image = ToImage(ref);
    if (image == nullptr || sink == nullptr) return 0;
    // The loop reads three bytes a pixel, so this must hold at least width * height * 3 bytes.
    const std::vector<uint8_t>& pixels = CurrentPixels(image);
    std::vector<uint32_t> argb(static_cast<size_t>(image->width) * image->height);
    for (size_t i = 0; i < argb.size(); ++i) {
        const uint8_t* p = &pixels[i * 3];
        argb[i] = 0xFF000000u | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }
    sink(context, image->width, image->height, argb.data());
    return 1;
}

int32_t DialogPicture(hostsdk::DialogRef ref, hostsdk::DialogPictureSink sink, void* context) {
    WxADMDialog* dialog = ToDialog(ref);
    if (dialog == nullptr || sink == nullptr) return 0;
    Hand(DialogBitmap(dialog).ConvertToImage(), sink, context);
    return 1;
}

int32_t ItemState(hostsdk::ItemRef ref, hostsdk::DialogItemSink sink, void* context) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr || sink == nullptr) return 0;
    std::vector<const char*> entries;
    // The record carries a bare pointer into this string, which therefore has to outlive the sink
    // call.
    const std::string text = ShownText(item);
    hostsdk::DialogItemRecord record = ItemRecord(item, &entries);
    record.text = text.c_str();
    sink(context, &record);
    return 1;
}

// Returns 1 when the action ran, 0 when it failed, and -1, leaving the error buffer untouched,
// when the dialog or action is missing.
int32_t RunUserAction(hostsdk::DialogRef ref, const hostsdk::DialogScriptAction* action, char* error, int32_t size) {
    WxADMDialog* dialog = ToDialog(ref);
    if (dialog == nullptr || action == nullptr) return -1;
    std::string reason;
    if (RunAction(dialog, *action, &reason)) return 1;
    // The size is tested before the cast, as a negative one would turn into a huge size_t.
    if (error != nullptr && size > 0) CopyUtf8Cut(error, static_cast<size_t>(size), reason.c_str());
    return 0;
}

// The initialisers are positional, so their order must follow the members of DialogReadBack.
const hostsdk::DialogReadBack kReadBack{ItemPicture,   ImagePicture, DialogPicture, ItemState, RunUserAction,
                                        CurrentPluginCursor};

}  // namespace

// The record is static: callers share it and never free it.
const hostsdk::DialogReadBack* ReadBackRecord() { return &kReadBack; }

}  // namespace plexant::dm
