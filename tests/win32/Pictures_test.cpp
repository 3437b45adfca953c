// Pictures: the ones drawn for the screen's scale.
#include "Program.h"

namespace {

// At 192 pixels per inch a picture shows the picture drawn at twice the size pixel for pixel,
// not its 1x picture enlarged.
TEST(Pictures, PicturesAtTwiceTheScaleAreTheOnesDrawnForIt) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));  // for WIC
    SetLogPixels(192);
    {
        Program program;
        SetWindowPos(program.Main(), nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        const design::Control& c = design::TForm38::kControls[IndexOf("Image1")];
        const std::string file = design::PictureAt(c.picture, 2);
        const std::vector<DWORD> sharp = PixelsOf(Picture(file.c_str()));
        const SIZE size = PictureSize(Picture(file.c_str()));
        ASSERT_EQ(size.cx, 2 * PictureSize(Picture(c.picture)).cx);
        // The control's part of the picture, from its top-left corner.
        const SIZE shown = {std::min<LONG>(size.cx, 2 * c.width),
                            std::min<LONG>(size.cy, 2 * c.height)};
        std::vector<DWORD> expected;
        for (LONG y = 0; y < shown.cy; ++y) {
            for (LONG x = 0; x < shown.cx; ++x) expected.push_back(sharp[size_t(y * size.cx + x)]);
        }
        POINT corner = {2 * c.x, 2 * c.y};
        ClientToScreen(program.Main(), &corner);
        EXPECT_TRUE(WaitUntil([&] { return ScreenPixels(corner, shown) == expected; }))
            << c.picture << " at " << corner.x << "," << corner.y;
    }
    SetLogPixels(96);
}

// At 120 pixels per inch (125 %, the commonest laptop setting) a picture shows the one drawn at
// twice the size scaled down smoothly, not its 1x picture enlarged, which looks soft.
TEST(Pictures, PicturesAt125PercentAreTheSharpOnesScaledDown) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));  // for WIC
    SetLogPixels(120);
    {
        Program program;
        SetWindowPos(program.Main(), nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        const design::Control& c = design::TForm38::kControls[IndexOf("Image1")];
        ASSERT_GE(c.x, 0);
        // The control's part of a picture drawn at `drawnAt`, scaled smoothly to 125 %.
        const auto at125 = [&](const std::string& file, int drawnAt) {
            HBITMAP picture = Picture(file.c_str());
            const SIZE size = PictureSize(picture);
            const int width = std::min<int>(size.cx / drawnAt, c.width);
            const int height = std::min<int>(size.cy / drawnAt, c.height);
            const SIZE out = {MulDiv(width, 120, 96), MulDiv(height, 120, 96)};
            HBITMAP scaled = TopDownBitmap(out);
            HDC target = CreateCompatibleDC(nullptr), source = CreateCompatibleDC(nullptr);
            HGDIOBJ oldTarget = SelectObject(target, scaled),
                    oldSource = SelectObject(source, picture);
            SetStretchBltMode(target, HALFTONE);
            StretchBlt(target, 0, 0, out.cx, out.cy, source, 0, 0, width * drawnAt,
                       height * drawnAt, SRCCOPY);
            SelectObject(target, oldTarget);
            SelectObject(source, oldSource);
            DeleteDC(target);
            DeleteDC(source);
            Rows rows = {out.cx, PixelsOf(scaled)};
            DeleteObject(scaled);
            return rows;
        };
        const Rows sharp = at125(design::PictureAt(c.picture, 2), 2), soft = at125(c.picture, 1);
        ASSERT_GT(ClearlyDifferent(sharp, soft), 0.002) << "the two would look alike";
        POINT corner = {MulDiv(c.x, 120, 96), MulDiv(c.y, 120, 96)};
        ClientToScreen(program.Main(), &corner);
        const SIZE size = {sharp.width, LONG(sharp.pixels.size()) / sharp.width};
        Rows shown;
        const std::function<bool(const Rows&)> likeSharp = [&](const Rows& r) {
            return ClearlyDifferent(r, sharp) <= 0.002;
        };
        EXPECT_TRUE(Settled(
            [&] {
                return Rows{size.cx, ScreenPixels(corner, size)};
            },
            shown, likeSharp))
            << c.picture << ": " << ClearlyDifferent(shown, sharp) << " differs clearly, "
            << ClearlyDifferent(shown, soft) << " from the enlarged 1x picture";
    }
    SetLogPixels(96);
}

}  // namespace
