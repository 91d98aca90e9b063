// Pictures in the headless dialog manager: the pixels of a surface (a
// recording played into an image), the count of a colour in one of its rows,
// and the plug-in's pictures read from its picture folder; and the control
// functions that hand them out (Picture, RenderItem, ImagePicture) with the
// drawers' log.
// Divisions: pictures of surfaces and the plug-in's pictures; Picture and
// the control functions.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "dialog_model.h"
#include "room.h"

// ---- Pictures of surfaces and the plug-in's pictures ----------------------------------

namespace standin {
namespace detail {
namespace {

std::string PictureFolder() {
    if (!Dm().pictureFolder.empty()) return Dm().pictureFolder;
    const std::string& plugin = State().pluginFilePath;
    if (plugin.empty()) return "";
    return (std::filesystem::path(plugin).parent_path() / "Pictures").string();
}

// A recording surface's operations played into `image` (all bits 0), its
// top row at the recording's row `row`.
void Play(cairo_surface_t* recording, cairo_surface_t* image, int32_t row) {
    cairo_t* cr = cairo_create(image);
    cairo_set_source_surface(cr, recording, 0, -row);
    cairo_paint(cr);
    cairo_destroy(cr);
}

}  // namespace

Picture FromSurface(cairo_surface_t* surface) {
    Picture picture;
    Surface played;
    if (cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_RECORDING) {
        cairo_rectangle_t extents{};
        cairo_recording_surface_get_extents(surface, &extents);
        played = NewImageSurface(CAIRO_FORMAT_RGB24, static_cast<int>(extents.width), static_cast<int>(extents.height));
        Play(surface, played.get(), 0);
        surface = played.get();
    }
    cairo_surface_flush(surface);
    picture.width = cairo_image_surface_get_width(surface);
    picture.height = cairo_image_surface_get_height(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    picture.argb.resize(static_cast<size_t>(picture.width) * picture.height);
    for (int32_t y = 0; y < picture.height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int32_t x = 0; x < picture.width; ++x)
            picture.argb[static_cast<size_t>(y) * picture.width + x] = row[x] | 0xFF000000u;
    }
    return picture;
}

int32_t RowPixelsOf(cairo_surface_t* surface, int32_t row, uint32_t colour, int32_t* width) {
    const uint32_t* pixels = nullptr;
    if (cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_RECORDING) {
        // One row, played into pixels kept for the next read of the same
        // width (a progress bar is read at every repaint).
        static Surface* const kept = new Surface;  // kept to the end of the process
        cairo_rectangle_t extents{};
        cairo_recording_surface_get_extents(surface, &extents);
        *width = static_cast<int32_t>(extents.width);
        if (!*kept || cairo_image_surface_get_width(kept->get()) != *width) {
            *kept = NewImageSurface(CAIRO_FORMAT_RGB24, *width, 1);
        } else {
            cairo_surface_flush(kept->get());
            std::memset(cairo_image_surface_get_data(kept->get()), 0,
                        static_cast<size_t>(cairo_image_surface_get_stride(kept->get())));
            cairo_surface_mark_dirty(kept->get());
        }
        if (cairo_surface_status(kept->get()) != CAIRO_STATUS_SUCCESS) {
            kept->reset();
            *width = 0;
            return 0;
        }
        Play(surface, kept->get(), row);
        cairo_surface_flush(kept->get());
        pixels = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(kept->get()));
    } else {
        cairo_surface_flush(surface);
        *width = cairo_image_surface_get_width(surface);
        if (row < 0 || row >= cairo_image_surface_get_height(surface)) return 0;
        pixels = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) +
                                                   static_cast<size_t>(row) * cairo_image_surface_get_stride(surface));
    }
    int32_t of = 0;
    for (int32_t x = 0; x < *width; ++x) of += (pixels[x] | 0xFF000000u) == colour ? 1 : 0;
    return of;
}

// Each picture file is read once while it stays as it is: the dialogs
// draw their picture buttons at every paint. Pictures are only ever read
// from, so one surface serves every paint.
Surface LoadPluginPicture(int32_t id) {
    if (id == 0) return {};
    const std::string folder = PictureFolder();
    if (folder.empty()) return {};
    const std::string path = folder + "/" + std::to_string(id) + ".png";
    struct stat file {};
    if (stat(path.c_str(), &file) != 0 || !S_ISREG(file.st_mode)) return {};
    struct Read {
        Surface surface;
        timespec modified{};
        off_t size = 0;
        ino_t inode = 0;
    };
    static auto* const read = new std::map<std::string, Read>;  // kept to the end of the process
    Read& known = (*read)[path];
    if (!known.surface || known.modified.tv_sec != file.st_mtim.tv_sec ||
        known.modified.tv_nsec != file.st_mtim.tv_nsec || known.size != file.st_size || known.inode != file.st_ino) {
        known =
            Read{Surface(cairo_image_surface_create_from_png(path.c_str())), file.st_mtim, file.st_size, file.st_ino};
    }
    if (cairo_surface_status(known.surface.get()) != CAIRO_STATUS_SUCCESS) {
        read->erase(path);
        return {};
    }
    return Surface(cairo_surface_reference(known.surface.get()));
}

}  // namespace detail

// ---- Picture and the control functions ------------------------------------------------

uint32_t Picture::At(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return argb[static_cast<size_t>(y) * width + x];
}

Picture Picture::ReadPngOn(const std::string& path, uint32_t background) {
    cairo_surface_t* file = cairo_image_surface_create_from_png(path.c_str());
    Picture picture;
    if (cairo_surface_status(file) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_t* shown = cairo_image_surface_create(CAIRO_FORMAT_RGB24, cairo_image_surface_get_width(file),
                                                            cairo_image_surface_get_height(file));
        cairo_t* cr = cairo_create(shown);
        cairo_set_source_rgb(cr, ((background >> 16) & 0xFF) / 255.0, ((background >> 8) & 0xFF) / 255.0,
                             (background & 0xFF) / 255.0);
        cairo_paint(cr);
        cairo_set_source_surface(cr, file, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        picture = detail::FromSurface(shown);
        cairo_surface_destroy(shown);
    }
    cairo_surface_destroy(file);
    return picture;
}

Picture Picture::ReadPng(const std::string& path) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    Picture picture;
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) picture = detail::FromSurface(surface);
    cairo_surface_destroy(surface);
    return picture;
}

bool Picture::SavePng(const std::string& path) const {
    if (width <= 0 || height <= 0) return false;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(data + static_cast<size_t>(y) * stride, &argb[static_cast<size_t>(y) * width],
                    static_cast<size_t>(width) * 4);
    cairo_surface_mark_dirty(surface);
    const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

Picture RenderItem(hostsdk::ItemRef ref) {
    detail::DmItem* item = detail::ToItem(ref);
    if (item == nullptr) {
        Picture lent;
        detail::LentItemPicture(ref, true, &lent);
        return lent;
    }
    detail::PaintItem(item);
    cairo_surface_t* painted = detail::PaintedSurface(item);
    return painted ? detail::FromSurface(painted) : Picture{};
}

Picture ImagePicture(hostsdk::ImageRef ref) {
    if (!detail::IsLive(ref)) {
        Picture lent;
        detail::LentImagePicture(ref, &lent);
        return lent;
    }
    return detail::FromSurface(reinterpret_cast<detail::DmImage*>(ref)->surface);
}

const std::vector<std::string>& DrawLog() { return detail::Dm().drawLog; }
void KeepDrawLog(bool keep) {
    detail::DrawLogKept() = keep;
    detail::OfferDrawCalls(keep);
}
void ClearDrawLog() { detail::Dm().drawLog.clear(); }
void SetPictureFolder(const std::string& folder) { detail::Dm().pictureFolder = folder; }

}  // namespace standin
