// Pictures: JPEG decoding (through WIC) into bitmaps, drawn at the screen's scale.
#include "Pictures.h"

#include <wincodec.h>

#include <map>
#include <span>
#include <stdexcept>
#include <string>

#include "design_data.h"
#include "texts.h"
#include "utf.h"

namespace {

// Holds one COM reference and releases it when the scope ends, also when Check throws. `operator&`
// hands out the raw slot without releasing what it holds, so each object may be filled only once.
template <class T>
struct Released {
    T* p = nullptr;
    ~Released() {
        if (p) p->Release();
    }
    T** operator&() { return &p; }
    T* operator->() const { return p; }
};

[[noreturn]] void Fail(const std::u16string& message) {
    throw std::runtime_error(halvex::ToUtf8(message));
}

std::u16string Utf16(const char* text) {
    return halvex::FromUtf8(text);
}

// Turns a failed step into an exception that names the file and the step; the message is built
// only on failure.
void Check(HRESULT result, const char* file, std::u16string_view step) {
    if (FAILED(result)) Fail(halvex::texts::PictureUnreadable(Utf16(file), step));
}

// Runs the embedded bytes through WIC: stream, decoder, first frame, converter, then a copy into a
// new DIB section that the caller owns. COM must already be initialized on the thread.
HBITMAP Decode(const char* file) {
    const std::span<const BYTE> jpeg = EmbeddedFile(file);
    Released<IWICImagingFactory> factory;
    Check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                           IID_PPV_ARGS(&factory)),
          file, u"WIC");
    Released<IWICStream> stream;
    Check(factory->CreateStream(&stream), file, u"Stream");
    // The stream reads the bytes in place without copying them; they are resource memory, which
    // stays valid while the executable is loaded.
    Check(stream->InitializeFromMemory(const_cast<BYTE*>(jpeg.data()), DWORD(jpeg.size())), file,
          u"Stream");
    Released<IWICBitmapDecoder> decoder;
    Check(factory->CreateDecoderFromStream(stream.p, nullptr, WICDecodeMetadataCacheOnDemand,
                                           &decoder),
          file, halvex::texts::kNotDecoded);
    Released<IWICBitmapFrameDecode> frame;
    Check(decoder->GetFrame(0, &frame), file, halvex::texts::kNotDecoded);
    Released<IWICFormatConverter> converter;
    Check(factory->CreateFormatConverter(&converter), file, halvex::texts::kNotConverted);
    // Four bytes a pixel, matching the 32-bit DIB below, whatever format the JPEG decodes to.
    Check(converter->Initialize(frame.p, GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone,
                                nullptr, 0, WICBitmapPaletteTypeCustom),
          file, halvex::texts::kNotConverted);
    UINT width = 0, height = 0;
    Check(converter->GetSize(&width, &height), file, halvex::texts::kNotDecoded);

    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = LONG(width);
    info.bmiHeader.biHeight = -LONG(height);  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) Fail(halvex::texts::PictureUnreadable(Utf16(file), halvex::texts::kNoMemory));
    // Rows of 32-bit pixels need no padding to a DWORD boundary, so the stride is simply the width
    // times 4: 400 bytes for 100 pixels.
    const HRESULT copied =
        converter->CopyPixels(nullptr, width * 4, width * height * 4, static_cast<BYTE*>(bits));
    // Deleted before Check, which throws on the same result and would otherwise leak the bitmap.
    if (FAILED(copied)) DeleteObject(bitmap);
    Check(copied, file, halvex::texts::kNotDecoded);
    return bitmap;
}

// A file's resource: its name in capitals with '_' for any other character.
HRSRC FindEmbedded(const std::string& file) {
    // "window-icon.jpg" becomes WINDOW_ICON_JPG, and the "@" of a double-size name also turns into
    // "_". Names that differ only in such characters would find the same resource.
    std::wstring name;
    for (const char c : file) {
        const bool letter = c >= 'a' && c <= 'z';
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        name += letter ? wchar_t(c - 'a' + 'A') : kept ? wchar_t(c) : L'_';
    }
    return FindResourceW(nullptr, name.c_str(), MAKEINTRESOURCEW(10));  // RT_RCDATA
}

}  // namespace

std::span<const BYTE> EmbeddedFile(const char* file) {
    HRSRC found = FindEmbedded(file);
    HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
    if (!loaded) Fail(halvex::texts::PictureMissing(Utf16(file)));
    // Resource memory is never freed by the caller; the span stays valid for the life of the
    // process.
    return {static_cast<const BYTE*>(LockResource(loaded)), SizeofResource(nullptr, found)};
}

HBITMAP Picture(const char* file) {
    static std::map<std::string, HBITMAP> decoded;
    // The entry is created null before decoding, so if Decode throws, the next call tries again.
    // The cache owns the bitmap: callers share the handle and must not delete it.
    HBITMAP& picture = decoded[file];
    if (!picture) picture = Decode(file);
    return picture;
}

HBITMAP PictureForDpi(const char* file, UINT dpi, int& drawnAt) {
    const std::string sharp = design::PictureAt(file, 2);
    // At 96 DPI or below the resource is not even looked up. At 144, `drawnAt` is 2 if the
    // double-size picture is embedded, else 1; FindEmbedded returns null for a missing one, where
    // EmbeddedFile would throw.
    drawnAt = dpi > 96 && FindEmbedded(sharp) ? 2 : 1;
    return Picture(drawnAt == 2 ? sharp.c_str() : file);
}

SIZE PictureSize(HBITMAP picture) {
    BITMAP b = {};
    GetObjectW(picture, sizeof b, &b);
    return {b.bmWidth, b.bmHeight};
}

HICON WindowIcon() {
    // Made on the first call and kept for the whole run, so callers must not destroy it.
    static HICON icon = [] {
        HBITMAP colour = Picture("window-icon.jpg");
        const SIZE size = PictureSize(colour);
        // An all-zero mask: a 32-bit colour picture without alpha draws opaque.
        std::string zeros(size_t((size.cx + 15) / 16 * 2 * size.cy), '\0');
        // CreateBitmap expects rows padded to 16 bits, hence the size above: a picture 33 pixels
        // wide needs 3 words, 6 bytes, a row.
        HBITMAP mask = CreateBitmap(size.cx, size.cy, 1, 1, zeros.data());
        ICONINFO info = {TRUE, 0, 0, mask, colour};
        HICON made = CreateIconIndirect(&info);
        // CreateIconIndirect copies both bitmaps, so the mask can go at once; `colour` stays
        // because it belongs to Picture's cache.
        DeleteObject(mask);
        return made;
    }();
    return icon;
}
