#include "Pictures.h"

#include <wincodec.h>

#include <map>
#include <span>
#include <stdexcept>
#include <string>

namespace {

template <class T>
struct Released {
    T* p = nullptr;
    ~Released() {
        if (p) p->Release();
    }
    T** operator&() { return &p; }
    T* operator->() const { return p; }
};

void Check(HRESULT result, const char* file, const char* step) {
    if (FAILED(result))
        throw std::runtime_error(std::string("Bild ") + file + ": " + step + " fehlgeschlagen");
}

// Resources are named by their file name in capitals with '_' for any other character.
std::span<const BYTE> Resource(const char* file) {
    std::wstring name;
    for (const char* c = file; *c; ++c) {
        const bool letter = *c >= 'a' && *c <= 'z';
        const bool kept = (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9');
        name += letter ? wchar_t(*c - 'a' + 'A') : kept ? wchar_t(*c) : L'_';
    }
    HRSRC found = FindResourceW(nullptr, name.c_str(), MAKEINTRESOURCEW(10));  // RT_RCDATA
    HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
    if (!loaded) throw std::runtime_error(std::string("Bild ") + file + " fehlt");
    return {static_cast<const BYTE*>(LockResource(loaded)), SizeofResource(nullptr, found)};
}

HBITMAP Decode(const char* file) {
    const std::span<const BYTE> jpeg = Resource(file);
    Released<IWICImagingFactory> factory;
    Check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                           IID_PPV_ARGS(&factory)),
          file, "WIC");
    Released<IWICStream> stream;
    Check(factory->CreateStream(&stream), file, "Stream");
    Check(stream->InitializeFromMemory(const_cast<BYTE*>(jpeg.data()), DWORD(jpeg.size())), file,
          "Stream");
    Released<IWICBitmapDecoder> decoder;
    Check(factory->CreateDecoderFromStream(stream.p, nullptr, WICDecodeMetadataCacheOnDemand,
                                           &decoder),
          file, "Dekodieren");
    Released<IWICBitmapFrameDecode> frame;
    Check(decoder->GetFrame(0, &frame), file, "Dekodieren");
    Released<IWICFormatConverter> converter;
    Check(factory->CreateFormatConverter(&converter), file, "Umwandeln");
    Check(converter->Initialize(frame.p, GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone,
                                nullptr, 0, WICBitmapPaletteTypeCustom),
          file, "Umwandeln");
    UINT width = 0, height = 0;
    Check(converter->GetSize(&width, &height), file, "Dekodieren");

    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = LONG(width);
    info.bmiHeader.biHeight = -LONG(height);  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) throw std::runtime_error(std::string("Bild ") + file + ": kein Speicher");
    const HRESULT copied =
        converter->CopyPixels(nullptr, width * 4, width * height * 4, static_cast<BYTE*>(bits));
    if (FAILED(copied)) DeleteObject(bitmap);
    Check(copied, file, "Dekodieren");
    return bitmap;
}

}  // namespace

HBITMAP Picture(const char* file) {
    static std::map<std::string, HBITMAP> decoded;
    HBITMAP& picture = decoded[file];
    if (!picture) picture = Decode(file);
    return picture;
}

SIZE PictureSize(HBITMAP picture) {
    BITMAP b = {};
    GetObjectW(picture, sizeof b, &b);
    return {b.bmWidth, b.bmHeight};
}

HICON WindowIcon() {
    static HICON icon = [] {
        HBITMAP colour = Picture("window-icon.jpg");
        const SIZE size = PictureSize(colour);
        // An all-zero mask: a 32-bit colour picture without alpha draws opaque.
        std::string zeros(size_t((size.cx + 15) / 16 * 2 * size.cy), '\0');
        HBITMAP mask = CreateBitmap(size.cx, size.cy, 1, 1, zeros.data());
        ICONINFO info = {TRUE, 0, 0, mask, colour};
        HICON made = CreateIconIndirect(&info);
        DeleteObject(mask);
        return made;
    }();
    return icon;
}

void LoadFonts() {
    const std::span<const BYTE> font = Resource("Comfortaa-Regular.ttf");
    DWORD count = 0;
    AddFontMemResourceEx(const_cast<BYTE*>(font.data()), DWORD(font.size()), nullptr, &count);
}

const wchar_t* InstalledFamily(const wchar_t* family) {
    static std::map<std::wstring, bool> installed;  // asked once per family
    const auto [known, added] = installed.try_emplace(family, false);
    if (added) {
        LOGFONTW wanted = {};
        wanted.lfCharSet = DEFAULT_CHARSET;
        lstrcpynW(wanted.lfFaceName, family, LF_FACESIZE);
        HDC screen = GetDC(nullptr);
        EnumFontFamiliesExW(
            screen, &wanted,
            [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) -> int {
                *reinterpret_cast<bool*>(found) = true;
                return 0;
            },
            reinterpret_cast<LPARAM>(&known->second), 0);
        ReleaseDC(nullptr, screen);
    }
    if (known->second) return family;
    // Arial Rounded MT Bold is not part of Windows; Comfortaa, embedded, is a rounded face too.
    if (lstrcmpiW(family, L"Arial Rounded MT Bold") == 0) return L"Comfortaa";
    return family;
}
